#pragma once

// What the remove, restore and archive tests share besides the services: a recount of the
// in-memory tree from the database, and the footer.

#include "EditsTest.h"

#include "mainwindow/FooterController.h"
#include "shared/Changes.h"
#include "toolkit/NSLabel.h"
#include "tree/NodeItem.h"
#include "tree/NodeHelperBase.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>

#include <QtTest>

namespace edits_test {

inline const QString root = Common::Identifier::empty;

inline bool isArchived(const QString& id)
{
    if (const auto channel = repository().channels.get(id))
        return channel->removed;
    const auto folder = repository().folders.get(id);
    return folder && folder->removed;
}

inline QString storedParent(const QString& id)
{
    const auto channel = repository().channels.get(id);
    return channel ? channel->parent : QStringLiteral("?");
}

// Makes every later write to the table fail.
inline void refuseUpdates(const QString& table)
{
    Data::Database::connection()->execute(("CREATE TRIGGER refused_" + table + " BEFORE UPDATE ON " + table
                                           + " BEGIN SELECT RAISE(ABORT, 'refused'); END;").toUtf8());
}

// The footer text the totals of a tree built afresh from the database give.
inline QString recountedFooter()
{
    Data::Schema fresh;
    fresh.set();
    const int channels = fresh.channelCount();
    const int videos = fresh.videoCount();
    return QStringLiteral("%1%2 | %3%4")
        .arg(channels < 2 ? "Subscription: " : "Subscriptions: ")
        .arg(channels)
        .arg(videos < 2 ? "Video: " : "Videos: ")
        .arg(videos);
}

// Each shown row's count, and the tree's counters, as a tree built afresh has them; empty when
// they all agree.
inline QStringList countMismatches(const QList<quenlark::EditableNodeController*>& outlines)
{
    Data::Schema fresh;
    fresh.set();
    QStringList wrong;
    for (quenlark::EditableNodeController* outline : outlines) {
        for (quenlark::NodeItem* item : outline->helper()->visibleItems()) {
            const int expected = fresh.videoCount(item->id);
            if (item->count != expected || item->countLabel->text() != QString::number(expected)
                || schema().videoCount(item->id) != expected)
                wrong.append(item->id + QStringLiteral(": shown ") + item->countLabel->text() + QStringLiteral(", tree ")
                             + QString::number(schema().videoCount(item->id)) + QStringLiteral(", recount ")
                             + QString::number(expected));
        }
    }
    if (schema().videoCount() != fresh.videoCount())
        wrong.append(QStringLiteral("total"));
    return wrong;
}

} // namespace edits_test
