/*
 * Supplies the SQL pieces, bound texts and shared write steps used by the table classes. A list of
 * ids travels as one JSON text that json_each unpacks in SQLite, so the statement is the same for
 * any list length. Table names and conditions are joined into the SQL as text, so they must be
 * fixed strings from the code, while ids and search texts are bound.
 */
#include "data/Support.h"

#include "data/Records.h"

namespace Data::detail {

namespace {

// Written directly rather than through QJsonDocument, which costs more than the look-up it
// feeds: a refresh sends one list per channel.
template <class Values>
QByteArray writeJsonList(const Values& values)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray json;
    json.reserve(2 + values.size() * 16);
    json += '[';
    for (const QString& value : values) {
        // Anything beyond the opening bracket means a value was written before, even an empty one,
        // since its quotes count.
        if (json.size() > 1)
            json += ',';
        json += '"';
        for (const char c : value.toUtf8()) {
            // Where char is signed, bytes of non-ASCII characters are negative and would pass for
            // control characters without the cast. As unsigned they are 0x80 or more and are
            // copied unchanged.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                json += '\\';
                json += c;
            } else if (byte < 0x20) {
                json += "\\u00";
                json += hex[byte >> 4];
                json += hex[byte & 15];
            } else {
                json += c;
            }
        }
        json += '"';
    }
    json += ']';
    return json;
}

} // namespace

QByteArray jsonList(const QStringList& values)
{
    return writeJsonList(values);
}

QByteArray jsonList(const QSet<QString>& values)
{
    return writeJsonList(values);
}

QString containsPattern(const QString& text)
{
    const QString term = text.trimmed();
    if (term.isEmpty())
        return {};
    QString pattern;
    pattern.reserve(term.size() + 8);
    pattern += QLatin1Char('%');
    // Folded because callers compare with fold(title). Wildcards and the backslash are escaped to
    // match literally, as the ESCAPE clause in the queries expects: " 50%_A " becomes %50\%\_a%.
    for (const QChar c : term.toCaseFolded()) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

QByteArray searchTerms(const QStringList& terms)
{
    QStringList kept;
    for (const QString& term : terms) {
        const QString trimmed = term.trimmed();
        if (!trimmed.isEmpty() && !kept.contains(trimmed))
            kept.append(trimmed);
    }
    // With no usable term the result is empty rather than "[]", which is what callers test before
    // they query.
    return kept.isEmpty() ? QByteArray() : jsonList(kept);
}

QByteArray stateClause(int code, const char* what)
{
    switch (code) {
    // A condition that is always true, so callers can join it with AND like the others.
    case State::all: return "1";
    case State::archived: return "removed = 1";
    case State::active: return "removed = 0";
    }
    unknownCode(what, code);
}

void setRemoved(Sqlite::Connection& connection, const char* table, const QStringList& ids, bool removed)
{
    connection.prepare("UPDATE " + QByteArray(table) + " SET removed = ?2 WHERE id IN (SELECT value FROM json_each(?1))")
        .bind(1, jsonList(ids))
        .bind(2, removed)
        .run();
}

// Checks neither the target nor loops; Folders::move does both first, in the same transaction.
void setParent(Sqlite::Connection& connection, const char* table, const QStringList& ids, const QString& target)
{
    connection.prepare("UPDATE " + QByteArray(table) + " SET parent = ?2 WHERE id IN (SELECT value FROM json_each(?1))")
        .bind(1, jsonList(ids))
        .bind(2, target)
        .run();
}

// Steps run in the given order, each with the same list as ?1, and are committed together or not
// at all.
void runForIds(const QStringList& ids, std::initializer_list<const char*> steps)
{
    if (ids.isEmpty())
        return;
    const QByteArray list = jsonList(ids);
    auto connection = Database::connection();
    Sqlite::Transaction transaction(*connection);
    for (const char* sql : steps)
        connection->prepare(sql).bind(1, list).run();
    transaction.commit();
}

void requireCategory(Sqlite::Connection& connection, const QString& target)
{
    if (target == root())
        return;
    // An archived category is accepted too, since the removed flag is not looked at.
    auto known = connection.prepare("SELECT 1 FROM folders WHERE id = ?1");
    known.bind(1, target);
    if (!known.step())
        throw Common::Exception(QStringLiteral("the target %1 is no category").arg(target));
}

// Always throws, which is why functions that return a value can end with this call.
void unknownCode(const char* what, int code)
{
    throw Common::Exception(QStringLiteral("unknown %1 %2").arg(QLatin1String(what)).arg(code));
}

} // namespace Data::detail
