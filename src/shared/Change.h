#pragma once

#include "shared/ChangeType.h"
#include "shared/NodeMove.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quenlark {

// An undo record. Records are reference objects: the same object travels between the two lists
// of the history. Every field is fixed when the record is made.
class Change {
public:
    virtual ~Change() = default;
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    const ChangeType type;

protected:
    explicit Change(ChangeType type) : type(type) {}
};

// The videos that were unwatched and became watched.
class MarkChange : public Change {
public:
    explicit MarkChange(QSet<QString> videos) : Change(ChangeType::mark), videos(std::move(videos)) {}
    const QSet<QString> videos;
};

class RenameChange : public Change {
public:
    RenameChange(QString id, QString oldTitle, QString newTitle)
        : Change(ChangeType::rename), id(std::move(id)), oldTitle(std::move(oldTitle)), newTitle(std::move(newTitle))
    {
    }
    const QString id;
    const QString oldTitle;
    const QString newTitle;
};

// New categories and the category they were created in.
class CreateChange : public Change {
public:
    CreateChange(QStringList ids, QString parent) : Change(ChangeType::create), ids(std::move(ids)), parent(std::move(parent)) {}
    const QStringList ids;
    const QString parent;
};

// Archived categories and channels.
class RemoveChange : public Change {
public:
    RemoveChange(QStringList folders, QStringList channels)
        : Change(ChangeType::remove), folders(std::move(folders)), channels(std::move(channels))
    {
    }
    const QStringList folders;
    const QStringList channels;
};

// Never made: restoring a channel records nothing.
class RestoreChange : public Change {
public:
    explicit RestoreChange(QString id) : Change(ChangeType::restore), id(std::move(id)) {}
    const QString id;
};

// The moves that were carried out, in the order given.
class MoveChange : public Change {
public:
    explicit MoveChange(QList<NodeMove> moves) : Change(ChangeType::move), moves(std::move(moves)) {}
    const QList<NodeMove> moves;
};

} // namespace quenlark
