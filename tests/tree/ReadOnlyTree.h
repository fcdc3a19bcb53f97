#pragma once

// A read-only mixed tree on the outline controller base, for the controller tests and the
// harness: the root row, categories and channels below it from the node cache and the in-memory
// tree, a flat list of matching channels while a search is shown.

#include "tree/MixedNodeCache.h"
#include "tree/MixedNodeHelper.h"
#include "tree/NodeControllerBase.h"

#include <QFutureWatcher>
#include <memory>
#include <optional>

namespace tree_test {

class ReadOnlyTree : public quenlark::NodeControllerBase {
    Q_OBJECT
public:
    explicit ReadOnlyTree(std::optional<quenlark::FocusedView> focus = std::nullopt,
                          quenlark::SearchTarget target = quenlark::SearchTarget::mixed);

    std::shared_ptr<quenlark::MixedNodeCache> nodeCache;
    std::unique_ptr<quenlark::MixedNodeHelper> nodeHelper;
    int selectionChanges = 0;
    int doubleClicks = 0;
    int searchesShown = 0;

    void reload();
    void search(const QString& text) override;
    void selectionDidChange() override;
    void doubleClick() override { ++doubleClicks; }

    int numberOfChildrenOfItem(quenlark::PlainOutlineView* outline, const quenlark::OutlineItem& item) override;
    quenlark::OutlineItem child(quenlark::PlainOutlineView* outline, int index, const quenlark::OutlineItem& item) override;
    bool isItemExpandable(quenlark::PlainOutlineView* outline, const quenlark::OutlineItem& item) override;
    bool isGroupItem(quenlark::PlainOutlineView* outline, const quenlark::OutlineItem& item) override;
    bool shouldShowOutlineCellForItem(quenlark::PlainOutlineView* outline, const quenlark::OutlineItem& item) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    quenlark::SearchTarget _target;
    QFutureWatcher<void> _searchWatcher;
};

} // namespace tree_test
