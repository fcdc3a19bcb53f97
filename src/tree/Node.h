#pragma once

#include "toolkit/lists/OutlineItem.h"

#include <data/Records.h>

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <memory>
#include <optional>

namespace quenlark {

// `default` is a keyword, hence the trailing underscore.
enum class NodeType { channel, folder, default_ };

// Which controller a search field drives.
enum class SearchTarget { none, mixed, folder, channel, video };

// Which outline of the three-column layout was clicked last.
enum class FocusedView { none, folder, channel };

// One outline row: a category, a channel or the root. Shared between the node cache and the
// outline, so a change of a field is seen by both. Nodes are equal by id alone, so a node built
// afresh from the database stands for the one already shown.
class Node {
public:
    Node(QString id, QString parent, QString title, std::optional<QString> thumbnail,
         std::optional<QDateTime> subscribed, NodeType type);
    explicit Node(const Data::Folder& folder);
    explicit Node(const Data::Channel& channel);

    QString id;
    QString parent;
    QString title;
    std::optional<QString> thumbnail;
    std::optional<QDateTime> subscribed;
    NodeType type;
    bool isDropTarget = false;

    bool operator==(const Node& other) const { return id == other.id; }
};

inline size_t qHash(const Node& node, size_t seed = 0)
{
    return qHash(node.id, seed);
}

using NodePtr = std::shared_ptr<Node>;

// The node an outline item holds, or null for any other item.
inline NodePtr nodeOf(const OutlineItem& item)
{
    const NodePtr* node = item.get<NodePtr>();
    return node ? *node : nullptr;
}

} // namespace quenlark
