#pragma once

#include "data/Records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Data {

// The in-memory tree of active categories and channels with their unwatched counters. Main
// thread only; nothing here throws.
//
// The root (Common::Identifier::empty) is always there: it is never deleted or moved and has no
// parent. A node whose parent is not in the tree hangs under the root. A channel's counter is its
// number of unwatched videos; a category's is the total below it, kept by increase() and
// decrease() walking up to the root. `filter` is a SchemaFilter (0 all, 1 channels, 2 categories).
class Schema {
public:
    Schema();

    // Builds tree and counters afresh from the open database. On a database error the error is
    // reported, the tree stays empty and the result is false, with the error's text in `reason`.
    bool set(QString* reason = nullptr);
    void clear();

    // Adds the active records the tree does not hold yet, with a counter of 0. A parent the tree
    // does not hold (or that is a channel) puts the node under the root.
    void insert(const QList<Folder>& folders);
    void insert(const QList<Channel>& channels);
    // Takes the nodes out; a node's remaining count leaves its ancestors, and the children of a
    // deleted category move to the root.
    void erase(const QStringList& ids); // delete(_:)
    // Relinks nodes under `target` without changing any counter. Skips the root, unknown ids,
    // a target that is not a category, and a category moved into itself or below itself.
    void move(const QStringList& ids, const QString& target);

    // The parent, or nothing for the root and for ids the tree does not hold.
    std::optional<QString> parent(const QString& id) const;
    // Every ancestor, outermost (the root) first; empty for the root and unknown ids.
    QStringList ancestors(const QString& id) const;
    // Everything below `id`, depth first.
    QStringList descendants(const QString& id, int filter) const;
    // Whether `id` lies (strictly) below `ancestor`.
    bool isDescendant(const QString& id, const QString& ancestor) const;
    bool hasChildren(const QString& id, int filter) const;
    int childrenCount(const QString& id, int filter) const;

    int channelCount() const;
    int videoCount() const;
    int videoCount(const QString& id) const;

    // Each channel's counter and those of its ancestors grow by its number.
    void increase(const QHash<QString, int>& idCount);
    void increase(const QString& id, int count);
    // The counter of id and of each ancestor drops by `count` (at most what id holds).
    void decrease(const QString& id, int count);
    // Each counter drops to 0 (a category's whole subtree with it) and the ancestors lose that
    // amount; a repeated id counts once.
    void decrease(const QStringList& ids);
    void decrease(const QString& id);
    // Every counter becomes 0.
    void decrease();
    // The counters of the listed channels become their number of unwatched videos in the
    // database, the ancestors following; ids that are not channels of the tree are skipped. For a
    // change stored elsewhere that an edit may have overtaken. On a database error the error is
    // reported, nothing changes and the result is false.
    bool recount(const QStringList& channels);

private:
    struct Node {
        QString parent;
        QStringList children;
        qint64 count = 0;
        bool channel = false;
    };

    void link(const QString& id, Node node);
    void attach(const QString& id, const QString& parent);
    void detach(const QString& id);
    void addUp(const QString& id, qint64 amount);
    void zero(const QString& id);
    QString effectiveParent(const QString& parent, const QString& id) const;
    bool matches(const Node& node, int filter) const;

    QHash<QString, Node> _nodes;
};

} // namespace Data
