#pragma once

#include "mainwindow/WidgetHolder.h"
#include "toolkit/ViewController.h"

namespace quenlark {

class NSLabel;

// The base of the main window's footer: the counts and the download text on the left, the
// three options (channel order, video list mode, window layout) on the right, over the bar
// colour with a border along the top.
class FooterConrollerBase : public ViewController {
    Q_OBJECT
public:
    static constexpr int height = 29;

    FooterConrollerBase();

    NSLabel* const countLabel;
    NSLabel* const progressLabel;
    NSLabel* const videoDisplayLabel;
    // Never shown and never given a text; it shares the sort option's place.
    NSLabel* const channelDisplayLabel;
    NSLabel* const channelSortLabel;
    NSLabel* const layoutLabel;

    // An empty label in the footer's font and the text colour at rest.
    static NSLabel* makeLabel();
    static QColor restColor();
    static QColor hoverColor();

    // The bar and its border; the labels keep their colours.
    void appearanceChanged() override;

protected:
    void viewDidLoad() override;

private:
    WidgetHolder _holder;
};

} // namespace quenlark
