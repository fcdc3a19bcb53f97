/*
 * Compares what the running program holds in memory with a copy built afresh, and returns the
 * first difference as text, or an empty string when they agree. One check sets the shared schema
 * against a newly read one; the other sets the rows of an outline against a newly filled cache of
 * the matching kind. The copies are local to each check.
 */
#include "MoveCheck.h"

#include "edits/OutlineRows.h"
#include "shared/TreeState.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeCache.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeCache.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeCache.h"
#include "tree/MixedNodeController.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Data.h>

using namespace quenlark;

namespace move_test {

namespace {
QStringList idsOf(const QList<NodePtr>& nodes)
{
    QStringList ids;
    for (const NodePtr& node : nodes)
        ids.append(node->id);
    return ids;
}

// All three values go in with one arg call, so a percent sign inside an id is not taken for a
// placeholder.
QString describe(const QString& what, const QStringList& held, const QStringList& wanted)
{
    return QStringLiteral("%1: holds [%2], wants [%3]").arg(what, held.join(QLatin1Char(',')), wanted.join(QLatin1Char(',')));
}
} // namespace

QStringList childIds(PlainOutlineView* outline, const QString& id)
{
    const OutlineItem item = OutlineRows::itemOf(outline, id);
    QStringList ids;
    const int count = outline->numberOfChildrenOfItem(item);
    // Children are taken in the order the outline gives them; an item without a node is left out.
    for (int i = 0; i < count; ++i)
        if (const NodePtr node = nodeOf(outline->child(i, item)))
            ids.append(node->id);
    return ids;
}

QString treeDisagreement()
{
    auto& schema = Common::Container::resolve<Data::Schema>();
    Data::Schema fresh;
    fresh.set();
    const QString& root = Common::Identifier::empty;
    QStringList all = fresh.descendants(root, Data::SchemaFilter::all);
    // Only membership matters here. Without sorting, a different traversal order would look like a
    // difference.
    all.sort();
    QStringList held = schema.descendants(root, Data::SchemaFilter::all);
    held.sort();
    if (all != held)
        return describe(QStringLiteral("nodes"), held, all);
    // The root joins after the comparison so that its count, the total, is checked too. The other
    // ids are known to be in both trees by now.
    all.append(root);
    for (const QString& id : all) {
        // The comparison tells a missing parent from an empty id, although the message prints both
        // as empty text.
        if (schema.parent(id) != fresh.parent(id))
            return QStringLiteral("parent of %1: %2, stored %3")
                .arg(id, schema.parent(id).value_or(QString()), fresh.parent(id).value_or(QString()));
        if (schema.videoCount(id) != fresh.videoCount(id))
            return QStringLiteral("count of %1: %2, stored %3").arg(id).arg(schema.videoCount(id)).arg(fresh.videoCount(id));
    }
    return {};
}

QString rowsDisagreement(EditableNodeController* controller)
{
    // A search changes which rows are shown, so they cannot be held against an unfiltered cache
    // and no difference is reported.
    if (controller->isSearching())
        return {};
    PlainOutlineView* outline = controller->outlineView->outlineView;
    // The channel list is read as flat: the children of the empty item are the whole list. It
    // depends on selectedFolders, so the fresh cache is filled from the same selection.
    if (qobject_cast<ChannelNodeController*>(controller)) {
        ChannelNodeCache fresh;
        fresh.set(selectedFolders);
        QStringList rows;
        for (int i = 0; i < outline->numberOfChildrenOfItem({}); ++i)
            if (const NodePtr node = nodeOf(outline->child(i, {})))
                rows.append(node->id);
        return rows == idsOf(fresh.nodes) ? QString() : describe(QStringLiteral("channel list"), rows, idsOf(fresh.nodes));
    }
    const bool mixed = qobject_cast<MixedNodeController*>(controller) != nullptr;
    for (int row = 0; row < outline->numberOfRows(); ++row) {
        const OutlineItem item = outline->itemAtRow(row);
        const NodePtr node = nodeOf(item);
        // Collapsed rows are passed over. An expanded child is a row of its own, so this loop
        // reaches nested levels without recursion.
        if (!node || !outline->isItemExpanded(item))
            continue;
        std::unique_ptr<NodeCacheBase> fresh;
        if (mixed)
            fresh = std::make_unique<MixedNodeCache>();
        else
            fresh = std::make_unique<FolderNodeCache>();
        fresh->set(node->id);
        const QStringList held = childIds(outline, node->id);
        // Neither list is sorted, so order counts: holding a,b where b,a is wanted is a
        // difference.
        if (held != idsOf(fresh->nodes))
            return describe(QStringLiteral("children of ") + node->id, held, idsOf(fresh->nodes));
    }
    return {};
}

} // namespace move_test
