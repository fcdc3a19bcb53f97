#pragma once

#include "toolkit/AppearanceChangeable.h"
#include "toolkit/View.h"

#include <QString>
#include <functional>

class QPushButton;

namespace quenlark {

class ImageButton;

// The strip under the video list's search field that offers the new videos of a download:
// "Load new videos: <n>" (reloads the list) and a close button. The list places it with a top
// constraint that is -30 while it hides behind the search field and 0 while it shows; the banner
// slides by animating that constraint.
//
// QWidget already has show(), hide(), isVisible() and update(): the banner's own hide is
// hideBanner(), its state isShown and its press action updateAction.
class UpdateBanner : public View, public AppearanceChangeable {
    Q_OBJECT
public:
    static constexpr int bannerHeight = 30;
    static constexpr int slideMsecs = 200;

    explicit UpdateBanner(QWidget* parent = nullptr);

    ImageButton* const closeButton;
    QPushButton* const updateButton;
    // What a press on the update button does (the list reloads).
    std::function<void()> updateAction;
    int videoCount = 0;
    // Slid into view.
    bool isShown = false;

    // "Load new video: 1", otherwise "Load new videos: <count>".
    static QString title(int count);

    using View::show;
    // Sets the count and slides in; without a top constraint only the count changes.
    void show(int count);
    // Adds to the count and retitles; nothing moves.
    void add(int count);
    // Slides out and clears the title once out; the count stays until the next show.
    void hideBanner();

    void appearanceChanged() override;

public slots:
    void updateClick();
    void hideClick();

private:
    void applyColors();
};

} // namespace quenlark
