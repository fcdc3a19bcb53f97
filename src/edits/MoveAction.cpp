#include "edits/MoveAction.h"

#include "shared/Changes.h"

#include <common/Collection.h>
#include <common/Identifier.h>
#include <common/MapList.h>
#include <common/Report.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/MoveAction");

QStringList idsOf(const QList<NodeMove>& moves, std::optional<NodeType> type = std::nullopt)
{
    QStringList ids;
    for (const NodeMove& move : moves)
        if (!type || move.type == *type)
            ids.append(move.id);
    return ids;
}
} // namespace

QString MoveAction::checkParent(const QString& id) const
{
    try {
        if (const std::optional<Data::Channel> channel = _repository->channels.get(id))
            return channel->parent;
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("checkParent(_:)"));
    }
    return id;
}

QList<NodeMove> MoveAction::checkMoves(const QList<NodeMove>& moves) const
{
    const QStringList folders = idsOf(moves, NodeType::folder);
    QList<NodeMove> kept;
    for (const NodeMove& move : moves) {
        if (move.id == Common::Identifier::empty || move.id == move.target)
            continue;
        if (move.type == NodeType::channel) {
            if (move.source == move.target)
                continue;
        } else if (move.target == move.source || _schema->isDescendant(move.target, move.id)
                   || Common::containsAny(_schema->ancestors(move.id), folders)) {
            // An outer category moved in the same list takes this one along.
            continue;
        }
        kept.append(move);
    }
    return kept;
}

bool MoveAction::moveDatabase(const QList<NodeMove>& moves, const QString& target, const QString& function)
{
    try {
        if (const QStringList folders = idsOf(moves, NodeType::folder); !folders.isEmpty())
            _repository->folders.move(folders, target);
        if (const QStringList channels = idsOf(moves, NodeType::channel); !channels.isEmpty())
            _repository->channels.move(channels, target);
    } catch (const std::exception& error) {
        Common::report(error, file, function);
        return false;
    }
    return true;
}

void MoveAction::moveSchema(const QList<NodeMove>& moves, const QString& target)
{
    const QStringList ids = idsOf(moves);
    _schema->move(ids, target);
    // The moved counts enter the target's branch and then leave the sources' branches; the
    // counters of the common ancestors end where they were.
    int moved = 0;
    for (const QString& id : ids)
        moved += _schema->videoCount(id);
    _schema->increase(target, moved);
    Common::MapList<QString, QString> sources;
    for (const NodeMove& move : moves)
        sources.insert(move.source, move.id);
    for (const auto& [source, group] : sources) {
        int count = 0;
        for (const QString& id : group)
            count += _schema->videoCount(id);
        _schema->decrease(source, count);
    }
}

void MoveAction::move(QList<NodeMove> moves, const QString& destination)
{
    const QString target = checkParent(destination);
    for (NodeMove& move : moves)
        move.target = target;
    moves = checkMoves(moves);
    // A refused write changes nothing, in memory or on screen, and records nothing.
    if (!moveDatabase(moves, target, QStringLiteral("moveDatabase(_:_:)")))
        return;
    moveSchema(moves, target);
    reloadOutlines();
    _changes->undos.append(std::make_shared<MoveChange>(moves));
}

bool MoveAction::undo(const std::shared_ptr<MoveChange>& change)
{
    Common::MapList<QString, NodeMove> sources;
    for (const NodeMove& move : change->moves)
        sources.insert(move.source, move);
    bool written = false;
    for (const auto& [source, group] : sources) {
        if (!moveDatabase(group, source, QStringLiteral("undo(_:)"))) {
            // What went back already is in the database: the tree follows it.
            if (written) {
                _schema->set();
                reloadOutlines();
            }
            return false;
        }
        written = true;
    }
    _schema->set();
    reloadOutlines();
    _changes->redos.append(change);
    return true;
}

bool MoveAction::redo(const std::shared_ptr<MoveChange>& change)
{
    Common::MapList<QString, NodeMove> targets;
    for (const NodeMove& move : change->moves)
        targets.insert(move.target, move);
    for (const auto& [target, group] : targets) {
        // The groups carried out before a refused one stay moved, in memory as on disk.
        if (!moveDatabase(group, target, QStringLiteral("redo(_:)"))) {
            reloadOutlines();
            return false;
        }
        moveSchema(group, target);
    }
    reloadOutlines();
    _changes->undos.append(change);
    return true;
}

} // namespace quenlark
