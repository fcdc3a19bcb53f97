#pragma once

#include "tree/ChannelNodeCache.h"
#include "tree/ChannelNodeHelper.h"
#include "tree/EditableNodeController.h"

#include <data/Records.h>

namespace quenlark {

// The channel list of the three-column layout: one flat level of the channels directly in the
// categories of `selectedFolders`, or the matches of a search among them. Its selection decides
// which channels' videos the video list shows. It pastes and takes no drop: its rows are moved by
// the category outline.
class ChannelNodeController : public EditableNodeController {
    Q_OBJECT
public:
    explicit ChannelNodeController(QObject* parent = nullptr);
    ~ChannelNodeController() override;

    std::shared_ptr<ChannelNodeCache> nodeCache;
    std::shared_ptr<ChannelNodeHelper> nodeHelper;

    NodeCacheBase* cache() const override;
    NodeHelperBase* helper() const override;

    // The channels of the current `selectedFolders` (read again only when they changed); empties
    // the search field without searching, which ends the list's search mode.
    void showChannels();
    // Reads the channels of `selectedFolders` again, even when they did not change.
    void reload() override;
    void clear();
    // Rows for new subscriptions, shown only while the root category is selected.
    void insertChannels(const QList<Data::Channel>& channels);
    void selectChannel(const QString& id);
    void search(const QString& text) override;
    void selectionDidChange() override;
    void doubleClick() override;
    void pasteNodes() override {}
    // Only a marking is undone here; any other record is left to the category outline, so that
    // one command takes exactly one record.
    void undoLastChange() override;
    void redoLastChange() override;
    bool answers(const QString& action) const override;

    int numberOfChildrenOfItem(PlainOutlineView* outline, const OutlineItem& item) override;
    OutlineItem child(PlainOutlineView* outline, int index, const OutlineItem& item) override;
    bool isItemExpandable(PlainOutlineView* outline, const OutlineItem& item) override;
    // Every row travels as a channel.
    std::optional<PasteboardItem> pasteboardWriterForItem(PlainOutlineView* outline, const OutlineItem& item) override;

protected:
    void viewDidLoad() override;
    KeyTable keyTable() const override { return KeyTable::channelList; }

private:
    void dispatchMark(bool undo);
};

} // namespace quenlark
