/*
 * Builds outline nodes from folder and channel records, with both record constructors delegating
 * to the one that takes the fields.
 */
#include "tree/Node.h"

namespace quenlark {

Node::Node(QString id, QString parent, QString title, std::optional<QString> thumbnail,
           std::optional<QDateTime> subscribed, NodeType type)
    : id(std::move(id))
    , parent(std::move(parent))
    , title(std::move(title))
    , thumbnail(std::move(thumbnail))
    , subscribed(std::move(subscribed))
    , type(type)
{
}

// A category carries no thumbnail and no subscription date, so both optionals stay empty.
Node::Node(const Data::Folder& folder)
    : Node(folder.id, folder.parent, folder.title, std::nullopt, std::nullopt, NodeType::folder)
{
}

Node::Node(const Data::Channel& channel)
    : Node(channel.id, channel.parent, channel.title, channel.thumbnail, channel.subscribed, NodeType::channel)
{
}

} // namespace quenlark
