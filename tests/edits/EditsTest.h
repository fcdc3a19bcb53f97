#pragma once

// What the edit tests share: the services, the outline selection and the error log.

#include "EditingFixture.h"

#include "shared/Changes.h"
#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <common/Container.h>
#include <common/Report.h>
#include <data/Data.h>

#include <QFile>
#include <QSet>
#include <QStringList>

namespace edits_test {

inline Data::Repository& repository()
{
    return Common::Container::resolve<Data::Repository>();
}

inline Data::Schema& schema()
{
    return Common::Container::resolve<Data::Schema>();
}

inline quenlark::Changes& changes()
{
    return Common::Container::resolve<quenlark::Changes>();
}

inline QStringList sortedIds(const QSet<QString>& set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

// Selects the rows of these ids that the outline shows, and only them.
inline void select(quenlark::PlainOutlineView* outline, const QStringList& ids)
{
    quenlark::IndexSet rows;
    for (const QString& id : ids)
        rows.add(tree_test::rowOf(outline, id));
    outline->selectRowIndexes(rows, false);
}

// Whether the error log holds a report from this file and function.
inline bool reported(const QByteArray& file, const QByteArray& function)
{
    QFile log(Common::reportLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return false;
    const QByteArray logged = log.readAll();
    return logged.contains(file) && logged.contains(function);
}

} // namespace edits_test
