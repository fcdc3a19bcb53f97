#pragma once

#include "shared/NodeType.h"
#include "shared/TreeState.h"
#include "toolkit/lists/OutlineItem.h"
#include "toolkit/lists/Pasteboard.h"

#include <data/Records.h>

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <memory>
#include <optional>

namespace quenlark {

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

// A dragged node: its id under folderNode for a category (and the root), else channelNode.
inline PasteboardItem pasteboardItem(const Node& node)
{
    PasteboardItem item;
    item.setString(node.id, node.type == NodeType::folder ? folderNode : channelNode);
    return item;
}

} // namespace quenlark
