#pragma once

#include "tree/EditableNodeController.h"
#include "tree/FolderNodeCache.h"
#include "tree/FolderNodeHelper.h"

namespace quenlark {

// The category outline of the three-column layout: the categories alone under the root row, or
// the matching categories while a search is shown. Its selection decides which categories the
// channel list shows; it also takes the drops of the channel list's rows.
class FolderNodeController : public EditableNodeController {
    Q_OBJECT
public:
    explicit FolderNodeController(QObject* parent = nullptr);
    ~FolderNodeController() override;

    std::shared_ptr<FolderNodeCache> nodeCache;
    std::shared_ptr<FolderNodeHelper> nodeHelper;

    NodeCacheBase* cache() const override;
    NodeHelperBase* helper() const override;

    // Reveals and selects the category that holds the channel, then has the channel list select
    // the channel.
    void selectParent(const QString& id);
    void reload() override;
    void search(const QString& text) override;
    void selectionDidChange() override;
    // Without a target node the cut list stays as it was.
    void pasteNodes() override;
    bool answers(const QString& action) const override;

    int numberOfChildrenOfItem(PlainOutlineView* outline, const OutlineItem& item) override;
    OutlineItem child(PlainOutlineView* outline, int index, const OutlineItem& item) override;
    bool isItemExpandable(PlainOutlineView* outline, const OutlineItem& item) override;
    bool isGroupItem(PlainOutlineView* outline, const OutlineItem& item) override;
    bool shouldShowOutlineCellForItem(PlainOutlineView* outline, const OutlineItem& item) override;
    // Every node of this tree travels as a category.
    std::optional<PasteboardItem> pasteboardWriterForItem(PlainOutlineView* outline, const OutlineItem& item) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
};

} // namespace quenlark
