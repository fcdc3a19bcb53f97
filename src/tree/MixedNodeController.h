#pragma once

#include "tree/EditableNodeController.h"
#include "tree/MixedNodeCache.h"
#include "tree/MixedNodeHelper.h"

#include <data/Records.h>

namespace quenlark {

// The one tree of the two-column layout: the root "SUBSCRIPTIONS" with the categories and
// channels nested below it, or a flat list of the matching channels while a search is shown.
// Selecting rows decides which channels' videos the video list shows.
class MixedNodeController : public EditableNodeController {
    Q_OBJECT
public:
    explicit MixedNodeController(QObject* parent = nullptr);
    ~MixedNodeController() override;

    std::shared_ptr<MixedNodeCache> nodeCache;
    std::shared_ptr<MixedNodeHelper> nodeHelper;

    NodeCacheBase* cache() const override;
    NodeHelperBase* helper() const override;

    // Expands the channel's ancestors and selects its row; in a search only among the rows shown.
    void reveal(const QString& id);
    // Rows for the newly subscribed channels that sit directly under the root.
    void insertChannels(const QList<Data::Channel>& channels);
    void reload() override;
    void search(const QString& text) override;
    void selectionDidChange() override;
    void doubleClick() override;

    int numberOfChildrenOfItem(PlainOutlineView* outline, const OutlineItem& item) override;
    OutlineItem child(PlainOutlineView* outline, int index, const OutlineItem& item) override;
    bool isItemExpandable(PlainOutlineView* outline, const OutlineItem& item) override;
    bool isGroupItem(PlainOutlineView* outline, const OutlineItem& item) override;
    bool shouldShowOutlineCellForItem(PlainOutlineView* outline, const OutlineItem& item) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
};

} // namespace quenlark
