/*
 * Holds the tree of active categories and channels in memory, with a count of unwatched videos on
 * each node. The set method builds it from the database and recount reads single channels again;
 * the other changes touch memory alone, so the caller has to store them separately. Each link is
 * kept twice, as the parent of one node and in the child list of another, and attach and detach
 * work on these together. Changes in a count travel from a node up to the root through addUp.
 */
#include "data/Schema.h"

#include "data/Support.h"

#include <common/Report.h>

#include <algorithm>
#include <limits>

namespace Data {

using detail::root;

Schema::Schema()
{
    clear();
}

void Schema::clear()
{
    _nodes.clear();
    _nodes.insert(root(), Node{});
}

bool Schema::set(QString* reason)
{
    // Clearing comes first, so when reading fails the tree holds just the root, not the earlier
    // contents.
    clear();
    struct Row {
        QString id;
        QString parent;
        bool channel;
    };
    QList<Row> rows;
    QList<std::pair<QString, qint64>> counts;
    try {
        detail::guarded("Building the tree", "Data/Schema", "set()", [&] {
            auto connection = Database::connection();
            auto folders = connection->prepare("SELECT id, parent FROM folders WHERE removed = 0");
            while (folders.step())
                rows.append(Row{folders.text(0), folders.text(1), false});
            auto channels = connection->prepare("SELECT id, parent FROM channels WHERE removed = 0");
            while (channels.step())
                rows.append(Row{channels.text(0), channels.text(1), true});
            auto unwatched = connection->prepare("SELECT channel_id, count(*) FROM videos WHERE watched = 0 GROUP BY channel_id");
            while (unwatched.step())
                counts.append({unwatched.text(0), unwatched.integer(1)});
        });
    } catch (const Common::Exception& error) {
        Common::report(error, error.file(), error.function());
        if (reason)
            *reason = error.message();
        return false;
    }

    _nodes.reserve(rows.size() + 1);
    // A category and a channel sharing an id: the category wins.
    rows.removeIf([this](const Row& row) {
        // Categories were read before channels, which is what lets them win. A dropped row must
        // also leave the list, or the next loop would enter its id among some parent's children a
        // second time.
        if (row.id == root() || _nodes.contains(row.id))
            return true;
        _nodes.insert(row.id, Node{row.parent, {}, 0, row.channel});
        return false;
    });
    // Parents are resolved in a second pass because a row may precede its parent. One that is
    // archived, missing, a channel or the row itself is replaced by the root. The parent used
    // always exists by then, so the lookup adds no node and the reference stays valid.
    for (const Row& row : rows) {
        Node& node = _nodes[row.id];
        const QString parent = node.parent;
        const auto found = _nodes.constFind(parent);
        const bool usable = parent != row.id && found != _nodes.cend() && !found->channel;
        node.parent = usable ? parent : root();
        _nodes[node.parent].children.append(row.id);
    }

    // Categories that loop among themselves never reach the root; each loop is cut at its first
    // member met and hung under the root, so every walk up ends there.
    const auto reachesRoot = [this](QString id) {
        // A sound path visits each node at most once, so the node count is enough steps. With a
        // and b inside each other there are three nodes: from a the walk sees a, b, a and fails.
        // Once a hangs under the root, b passes through a and stays there.
        for (qsizetype steps = 0; steps < _nodes.size(); ++steps) {
            if (id == root())
                return true;
            id = _nodes.value(id).parent;
        }
        return false;
    };
    for (const Row& row : rows) {
        if (!row.channel && !reachesRoot(row.id)) {
            detach(row.id);
            attach(row.id, root());
        }
    }

    // Counts come last because addUp needs finished paths. Three unwatched videos in channel c
    // inside category a add 3 to c, a and the root. Videos of archived channels find no node and
    // are left out.
    for (const auto& [id, count] : counts) {
        const auto found = _nodes.constFind(id);
        if (found != _nodes.cend() && found->channel && count > 0)
            addUp(id, count);
    }
    return true;
}

void Schema::insert(const QList<Folder>& folders)
{
    // All new nodes are entered before any is attached, so a category may be listed ahead of its
    // parent. Known ids are skipped, not updated. If a and b name each other as parent, a goes
    // under b, and b then falls back to the root.
    QList<std::pair<QString, QString>> added;
    for (const Folder& folder : folders) {
        if (folder.removed || folder.id.isEmpty() || folder.id == root() || _nodes.contains(folder.id))
            continue;
        _nodes.insert(folder.id, Node{QString(), {}, 0, false});
        added.append({folder.id, folder.parent});
    }
    for (const auto& [id, parent] : added)
        attach(id, effectiveParent(parent, id));
}

void Schema::insert(const QList<Channel>& channels)
{
    for (const Channel& channel : channels) {
        if (channel.removed || channel.id.isEmpty() || channel.id == root() || _nodes.contains(channel.id))
            continue;
        // One pass is enough, since a channel is never a parent. The count starts at 0; unwatched
        // videos must be added through increase or recount.
        _nodes.insert(channel.id, Node{QString(), {}, 0, true});
        attach(channel.id, effectiveParent(channel.parent, channel.id));
    }
}

void Schema::erase(const QStringList& ids)
{
    for (const QString& id : ids) {
        const auto found = _nodes.constFind(id);
        if (id == root() || found == _nodes.cend())
            continue;
        const qint64 count = found->count;
        // The list is copied because detach shortens the original during the loop. The parent
        // chain loses the whole count, then each child brings its share back at the root: erasing
        // a with 5, all from child c, takes 5 off the root and returns 5 with c.
        const QStringList children = found->children;
        addUp(found->parent, -count);
        for (const QString& child : children) {
            detach(child);
            attach(child, root());
            addUp(root(), _nodes.value(child).count);
        }
        detach(id);
        _nodes.remove(id);
    }
}

void Schema::move(const QStringList& ids, const QString& target)
{
    const auto destination = _nodes.constFind(target);
    if (destination == _nodes.cend() || destination->channel)
        return;
    for (const QString& id : ids) {
        const auto found = _nodes.constFind(id);
        // Unfit ids are passed over one by one while the rest still move, unlike Folders::move,
        // which rejects the whole list. An id already under the target keeps its place among the
        // children.
        if (id == root() || id == target || found == _nodes.cend() || found->parent == target || isDescendant(target, id))
            continue;
        detach(id);
        attach(id, target);
    }
}

std::optional<QString> Schema::parent(const QString& id) const
{
    const auto found = _nodes.constFind(id);
    if (id == root() || found == _nodes.cend())
        return std::nullopt;
    return found->parent;
}

// Runs from the root down to the direct parent: for c inside b inside a, the walk collects b, a,
// root and the reversal gives root, a, b. The root and unknown ids give an empty list.
QStringList Schema::ancestors(const QString& id) const
{
    QStringList result;
    auto found = _nodes.constFind(id);
    if (id == root() || found == _nodes.cend())
        return result;
    // Bounded by the node count, so even a damaged tree cannot loop.
    for (qsizetype steps = 0; steps < _nodes.size(); ++steps) {
        const QString parent = found->parent;
        result.append(parent);
        if (parent == root())
            break;
        found = _nodes.constFind(parent);
        if (found == _nodes.cend())
            break;
    }
    std::reverse(result.begin(), result.end());
    return result;
}

QStringList Schema::descendants(const QString& id, int filter) const
{
    QStringList result;
    const auto start = _nodes.constFind(id);
    if (start == _nodes.cend())
        return result;
    // Children are pushed in reverse so that the first one is taken first, giving each parent
    // before its children in their stored order. The filter decides what is listed, not where the
    // walk goes, so channels inside categories are found when only channels are wanted.
    QStringList stack(start->children.crbegin(), start->children.crend());
    while (!stack.isEmpty()) {
        const QString current = stack.takeLast();
        const auto found = _nodes.constFind(current);
        if (found == _nodes.cend())
            continue;
        if (matches(*found, filter))
            result.append(current);
        for (auto child = found->children.crbegin(); child != found->children.crend(); ++child)
            stack.append(*child);
        if (result.size() > _nodes.size())
            break;
    }
    return result;
}

// A node is not its own descendant, and an unknown id on either side gives false.
bool Schema::isDescendant(const QString& id, const QString& ancestor) const
{
    if (id == ancestor || !_nodes.contains(ancestor))
        return false;
    return ancestors(id).contains(ancestor);
}

bool Schema::hasChildren(const QString& id, int filter) const
{
    return childrenCount(id, filter) > 0;
}

int Schema::childrenCount(const QString& id, int filter) const
{
    const auto found = _nodes.constFind(id);
    if (found == _nodes.cend())
        return 0;
    int count = 0;
    for (const QString& child : found->children) {
        const auto node = _nodes.constFind(child);
        if (node != _nodes.cend() && matches(*node, filter))
            ++count;
    }
    return count;
}

int Schema::channelCount() const
{
    return int(std::count_if(_nodes.cbegin(), _nodes.cend(), [](const Node& node) { return node.channel; }));
}

int Schema::videoCount() const
{
    return videoCount(root());
}

int Schema::videoCount(const QString& id) const
{
    const auto found = _nodes.constFind(id);
    // Counts are held in 64 bits and capped at the largest int, so a huge one does not wrap to a
    // negative number.
    return found == _nodes.cend() ? 0 : int(std::min<qint64>(found->count, std::numeric_limits<int>::max()));
}

void Schema::increase(const QHash<QString, int>& idCount)
{
    for (auto it = idCount.cbegin(); it != idCount.cend(); ++it)
        increase(it.key(), it.value());
}

void Schema::increase(const QString& id, int count)
{
    if (count > 0 && _nodes.contains(id))
        addUp(id, count);
}

void Schema::decrease(const QString& id, int count)
{
    const auto found = _nodes.constFind(id);
    if (count <= 0 || found == _nodes.cend())
        return;
    // Limited to what the node itself holds, so its ancestors do not lose videos counted
    // elsewhere. Taking 5 from a node with 2 lowers a parent from 7 to 5, not to 2.
    const qint64 amount = std::min<qint64>(count, found->count);
    if (amount > 0)
        addUp(id, -amount);
}

void Schema::decrease(const QStringList& ids)
{
    for (const QString& id : ids)
        decrease(id);
}

// Empties the whole subtree. The count is read and taken off the ancestors before zero erases it.
// Listing a category together with a channel inside it is harmless, as whichever comes second has
// only the remainder to give.
void Schema::decrease(const QString& id)
{
    const auto found = _nodes.constFind(id);
    if (found == _nodes.cend())
        return;
    const qint64 count = found->count;
    if (id != root())
        addUp(found->parent, -count);
    zero(id);
}

void Schema::decrease()
{
    for (Node& node : _nodes)
        node.count = 0;
}

bool Schema::recount(const QStringList& channels)
{
    QHash<QString, qint64> stored;
    try {
        detail::guarded("Counting the unwatched videos", "Data/Schema", "recount(_:)", [&] {
            if (channels.isEmpty())
                return;
            auto connection = Database::connection();
            auto unwatched = connection->prepare("SELECT channel_id, count(*) FROM videos WHERE watched = 0 AND channel_id IN "
                                                 "(SELECT value FROM json_each(?1)) GROUP BY channel_id");
            unwatched.bind(1, detail::jsonList(channels));
            while (unwatched.step())
                stored.insert(unwatched.text(0), unwatched.integer(1));
        });
    } catch (const Common::Exception& error) {
        Common::report(error, error.file(), error.function());
        return false;
    }
    // The tree is changed only after reading has succeeded. A channel without unwatched videos has
    // no row and reads as 0. Only the difference is passed up: 6 held and 4 stored sends -2 to the
    // channel and its ancestors.
    for (const QString& id : channels) {
        const auto found = _nodes.constFind(id);
        if (found != _nodes.cend() && found->channel && stored.value(id) != found->count)
            addUp(id, stored.value(id) - found->count);
    }
    return true;
}

QString Schema::effectiveParent(const QString& parent, const QString& id) const
{
    const auto found = _nodes.constFind(parent);
    // A parent below the node itself would close a loop, so that case falls back to the root as
    // well.
    if (parent == id || found == _nodes.cend() || found->channel || isDescendant(parent, id))
        return root();
    return parent;
}

bool Schema::matches(const Node& node, int filter) const
{
    switch (filter) {
    case SchemaFilter::all: return true;
    case SchemaFilter::channels: return node.channel;
    case SchemaFilter::folders: return !node.channel;
    }
    // An unknown filter matches nothing, where the SQL clauses throw for an unknown code.
    return false;
}

// The parent must already exist, or the lookup would create a node for it. A node that is still
// linked has to be detached first, or it stays in two child lists.
void Schema::attach(const QString& id, const QString& parent)
{
    _nodes[id].parent = parent;
    _nodes[parent].children.append(id);
}

// The node keeps its old parent value until attach replaces it or the node is removed.
void Schema::detach(const QString& id)
{
    const auto found = _nodes.constFind(id);
    if (found == _nodes.cend())
        return;
    const auto parent = _nodes.find(found->parent);
    if (parent != _nodes.end())
        parent->children.removeOne(id);
}

// Starts with the node itself and ends after the root, keeping each count at 0 or above. The step
// limit ends the walk even if the links form a loop.
void Schema::addUp(const QString& id, qint64 amount)
{
    QString current = id;
    for (qsizetype steps = 0; steps <= _nodes.size(); ++steps) {
        const auto found = _nodes.find(current);
        if (found == _nodes.end())
            return;
        found->count = std::max<qint64>(0, found->count + amount);
        if (current == root())
            return;
        current = found->parent;
    }
}

void Schema::zero(const QString& id)
{
    QStringList stack{id};
    for (qsizetype steps = 0; !stack.isEmpty() && steps <= _nodes.size(); ++steps) {
        const auto found = _nodes.find(stack.takeLast());
        if (found == _nodes.end())
            continue;
        found->count = 0;
        stack.append(found->children);
    }
}

} // namespace Data
