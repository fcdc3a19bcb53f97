#pragma once

#include "toolkit/ViewController.h"
#include "tree/SearchControllers.h"

#include <QPointer>

namespace quenlark {

class SearchView;
class TableView;
class UpdateBanner;

// The view of the video list: the search field on top, the "Load new videos..." banner hidden
// behind it until it slides down, and the table of rows below the banner. The search field
// searches through this controller, registered under the video target.
class VideoControllerBase : public ViewController, public Searchable {
    Q_OBJECT
public:
    static constexpr int searchHeight = 30;
    static constexpr int rowHeight = 270;

    explicit VideoControllerBase(QObject* parent = nullptr);
    ~VideoControllerBase() override;

    // Guarded: once loaded they belong to the view, and a window may take them down first.
    const QPointer<SearchView> searchView;
    const QPointer<UpdateBanner> updateBanner;
    const QPointer<TableView> tableView;

    virtual void reloadVideos() {}
    void search(const QString&) override {}

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;

private:
    void applyColors();
};

} // namespace quenlark
