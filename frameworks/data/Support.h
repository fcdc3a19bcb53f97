#pragma once

// Shared pieces of the stores; not part of the framework's interface.

#include "data/Database.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"
#include "data/sqlite/Transaction.h"

#include <common/Exception.h>
#include <common/Identifier.h>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>
#include <exception>
#include <utility>

namespace Data::detail {

// Runs `work` and turns any failure into a Common::Exception that says what failed.
template <class Work>
auto guarded(const char* what, const char* file, const char* function, Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const Common::Exception& error) {
        throw Common::Exception(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), error.message()),
                                QLatin1String(file), QLatin1String(function));
    } catch (const std::exception& error) {
        throw Common::Exception(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromLocal8Bit(error.what())),
                                QLatin1String(file), QLatin1String(function));
    }
}

// A list of ids as one JSON array, bound as a single parameter and read with json_each(), so
// lists of any length go through one prepared statement.
QByteArray jsonList(const QStringList& values);
QByteArray jsonList(const QSet<QString>& values);

// `%text%` for LIKE ... ESCAPE '\', case-folded, with the wildcards of the text escaped. Empty
// for a blank text: blank texts match nothing.
QString containsPattern(const QString& text);
// The non-blank terms, trimmed, as one JSON array for contains_any(); empty when none is left.
QByteArray searchTerms(const QStringList& terms);

[[noreturn]] void unknownCode(const char* what, int code);

inline const QString& root() { return Common::Identifier::empty; }

// A stored parent: the root stands for "no parent" and for an empty one.
inline QString storedParent(const QString& parent) { return parent.isEmpty() ? root() : parent; }

template <class T, class Read>
QList<T> collect(Sqlite::Statement& statement, Read&& read)
{
    QList<T> result;
    while (statement.step())
        result.append(read(statement));
    return result;
}

inline QSet<QString> collectIds(Sqlite::Statement& statement)
{
    QSet<QString> result;
    while (statement.step())
        result.insert(statement.text(0));
    return result;
}

} // namespace Data::detail
