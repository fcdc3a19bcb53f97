/*
 * Prepares values for the stores' SQL statements: lists become compact JSON arrays, and search
 * text becomes a LIKE pattern. Blank search input yields an empty result instead of a pattern or
 * array.
 */
#include "data/Support.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Data::detail {

QByteArray jsonList(const QStringList& values)
{
    return QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact);
}

QByteArray jsonList(const QSet<QString>& values)
{
    QJsonArray array;
    for (const QString& value : values)
        array.append(value);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QString containsPattern(const QString& text)
{
    const QString term = text.trimmed();
    if (term.isEmpty())
        return {};
    QString pattern;
    pattern.reserve(term.size() + 8);
    pattern += QLatin1Char('%');
    for (const QChar c : term.toCaseFolded()) {
        // The backslash is escaped as well, since it is the escape character itself. " 50%_A "
        // becomes "%50\%\_a%".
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
        // Compared after trimming, so " a", "a" and "" leave one "a". The comparison is
        // case-sensitive.
        if (!trimmed.isEmpty() && !kept.contains(trimmed))
            kept.append(trimmed);
    }
    return kept.isEmpty() ? QByteArray() : jsonList(kept);
}

void unknownCode(const char* what, int code)
{
    throw Common::Exception(QStringLiteral("unknown %1 %2").arg(QLatin1String(what)).arg(code));
}

} // namespace Data::detail
