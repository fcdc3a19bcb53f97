#pragma once

#include "toolkit/ViewController.h"
#include "toolkit/lists/OutlineViewDataSource.h"
#include "tree/Node.h"
#include "tree/SearchControllers.h"

#include <common/Container.h>

#include <QFuture>
#include <optional>

class QKeyEvent;

namespace Data {
class Schema;
}

namespace quenlark {

class Changes;
class OutlineView;
class SearchView;

// The common base of the three outline controllers: the search field above an OutlineView,
// their colours, the "NodeItem" cell, the node drag types, clicks into `focusedOutline`, and
// the selection marking of the visible cells. Subclasses are the outline's data source and
// delegate and supply the search.
class NodeControllerBase : public ViewController,
                           public Searchable,
                           public OutlineViewDataSource,
                           public OutlineViewDelegate {
    Q_OBJECT
public:
    static constexpr int searchHeight = 30;

    explicit NodeControllerBase(QObject* parent = nullptr);
    ~NodeControllerBase() override;

    Common::Dependency<Data::Schema> _schema;
    Common::Dependency<Changes> _changes;
    bool isLoaded = false;
    // Set by the category outline (folder) and the channel list (channel); the mixed tree has none.
    std::optional<FocusedView> focusedView;
    SearchView* const searchView;
    OutlineView* const outlineView;
    // The running metadata search of a subclass.
    std::optional<QFuture<void>> searchTask;

    void appearanceChanged() override;
    // Gives the visible cells the selected state of their rows.
    virtual void markSelectedRows();
    virtual void doubleClick() {}
    virtual void selectionDidChange() {}
    void search(const QString& text) override = 0;

    // The outline's action, on every click (empty space too).
    void singleClick();

    void outlineViewSelectionDidChange(PlainOutlineView* outlineView) override;

protected:
    void viewDidLoad() override;
    // Keys the outline does not use itself; the event goes on unless accepted here.
    virtual void keyDown(QKeyEvent* event);
};

} // namespace quenlark
