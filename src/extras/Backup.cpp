/*
 * Writes a backup as JSON by hand and reads it back through Qt's JSON parser. encode() appends
 * members straight to a byte array in a fixed order, which QJsonObject could not keep because it
 * sorts its members by name. decode() checks the outer object first and then each record through
 * readRecord(). The first mismatch leaves by an exception from reject(), so a partly read backup
 * is never returned.
 */
#include "extras/Backup.h"

#include <common/Exception.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>

namespace quenlark {

namespace {

const QString source = QStringLiteral("Quenlark/Backup");

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 referenceEpoch = 978307200;

// Works on the UTF-8 bytes, not on characters. Each byte of a multi-byte character is 0x80 or
// above, so none can be mistaken for a quote, a backslash or a control character, and such text
// passes through whole.
void appendString(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    for (const char c : text.toUtf8()) {
        // Plain char may be signed, and then a byte such as 0xc3 would be negative and pass the
        // test for control characters below.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '/': out.append("\\/"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (byte < 0x20) {
                out.append("\\u00");
                out.append(hex[byte >> 4]);
                out.append(hex[byte & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void appendNumber(QByteArray& out, double value)
{
    // Without a precision, to_chars writes the shortest digits that read back to the same double,
    // with a dot whatever the locale. That takes at most 24 characters, so the buffer cannot run
    // out. The value must be finite, as JSON has no form for infinity or NaN.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, int(result.ptr - buffer));
}

// Writes the comma before a member instead of after it, so no trailing comma can arise. The caller
// keeps one flag per object, true at its start. The key is written unescaped and must not need
// escaping.
void appendKey(QByteArray& out, const char* key, bool& first)
{
    if (!first)
        out.append(',');
    first = false;
    out.append('"').append(key).append("\":");
}

void appendRecord(QByteArray& out, const BackupRecord& record)
{
    // Which member comes first depends on the record: the title if there is one, else the id. The
    // flag keeps the comma right in both cases.
    bool first = true;
    out.append('{');
    if (record.title) {
        appendKey(out, "title", first);
        appendString(out, *record.title);
    }
    appendKey(out, "id", first);
    appendString(out, record.id);
    appendKey(out, "parent", first);
    appendString(out, record.parent);
    // An absent value is left out and not written as false, so that it is still absent after
    // decoding.
    if (record.removed) {
        appendKey(out, "removed", first);
        out.append(*record.removed ? "true" : "false");
    }
    appendKey(out, "type", first);
    appendString(out, rawValue(record.type));
    out.append('}');
}

[[noreturn]] void reject(const QString& what)
{
    throw Common::Exception(QStringLiteral("The file is not a backup: %1.").arg(what), source, QStringLiteral("decode(_:)"));
}

// A negative record stands for the top-level object. Records are counted from 1 in the message, so
// index 0 reads "of record 1".
QString where(const QString& member, qsizetype record)
{
    if (record < 0)
        return QStringLiteral("the member \"%1\"").arg(member);
    return QStringLiteral("the member \"%1\" of record %2").arg(member).arg(record + 1);
}

QJsonValue required(const QJsonObject& object, const QString& member, QJsonValue::Type type, qsizetype record = -1)
{
    const auto found = object.constFind(member);
    // reject() does not return, so the iterator is valid in the steps below. A member that is null
    // counts as present and fails the type test instead.
    if (found == object.constEnd())
        reject(where(member, record) + QStringLiteral(" is missing"));
    if (found->type() != type)
        reject(where(member, record) + QStringLiteral(" has the wrong type"));
    return *found;
}

// Absent and null both mean none.
std::optional<QJsonValue> optional(const QJsonObject& object, const QString& member, QJsonValue::Type type, qsizetype record)
{
    const auto found = object.constFind(member);
    if (found == object.constEnd() || found->isNull())
        return std::nullopt;
    if (found->type() != type)
        reject(where(member, record) + QStringLiteral(" has the wrong type"));
    return *found;
}

BackupRecord readRecord(const QJsonValue& value, qsizetype index)
{
    if (!value.isObject())
        reject(QStringLiteral("record %1 is not an object").arg(index + 1));
    const QJsonObject object = value.toObject();
    BackupRecord record;
    if (const auto title = optional(object, QStringLiteral("title"), QJsonValue::String, index))
        record.title = title->toString();
    record.id = required(object, QStringLiteral("id"), QJsonValue::String, index).toString();
    record.parent = required(object, QStringLiteral("parent"), QJsonValue::String, index).toString();
    if (const auto removed = optional(object, QStringLiteral("removed"), QJsonValue::Bool, index))
        record.removed = removed->toBool();
    const QString type = required(object, QStringLiteral("type"), QJsonValue::String, index).toString();
    const auto known = backupType(type);
    if (!known)
        reject(where(QStringLiteral("type"), index) + QStringLiteral(" is neither \"folder\" nor \"channel\""));
    record.type = *known;
    return record;
}

} // namespace

QString rawValue(BackupType type)
{
    return type == BackupType::folder ? QStringLiteral("folder") : QStringLiteral("channel");
}

std::optional<BackupType> backupType(const QString& raw)
{
    if (raw == QLatin1String("folder"))
        return BackupType::folder;
    if (raw == QLatin1String("channel"))
        return BackupType::channel;
    return std::nullopt;
}

double Backup::seconds(const QDateTime& moment)
{
    // The subtraction is done in whole milliseconds, before any rounding to a double can come in:
    // half past the first second of 2001 is 978307201500 - 978307200000 = 1500, which gives 1.5.
    return double(moment.toMSecsSinceEpoch() - referenceEpoch * 1000) / 1000.0;
}

QDateTime Backup::dateTime() const
{
    // Rounding matters because the product can fall just short of a whole millisecond: 1.005 *
    // 1000 comes out slightly below 1005, and cutting it off would lose a millisecond.
    return QDateTime::fromMSecsSinceEpoch(qRound64(date * 1000.0) + referenceEpoch * 1000, Qt::UTC);
}

QByteArray encode(const Backup& backup)
{
    QByteArray out;
    // Only an estimate to save reallocations, 1264 bytes for ten records; longer text still fits
    // because the array grows.
    out.reserve(64 + backup.records.size() * 120);
    bool first = true;
    out.append('{');
    appendKey(out, "title", first);
    appendString(out, backup.title);
    appendKey(out, "url", first);
    appendString(out, backup.url);
    appendKey(out, "version", first);
    appendString(out, backup.version);
    appendKey(out, "date", first);
    appendNumber(out, backup.date);
    appendKey(out, "records", first);
    out.append('[');
    for (qsizetype i = 0; i < backup.records.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendRecord(out, backup.records[i]);
    }
    out.append("]}");
    return out;
}

Backup decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        reject(QStringLiteral("no valid JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        reject(QStringLiteral("its top level is not an object"));
    const QJsonObject object = document.object();
    Backup backup;
    backup.title = required(object, QStringLiteral("title"), QJsonValue::String).toString();
    backup.url = required(object, QStringLiteral("url"), QJsonValue::String).toString();
    backup.version = required(object, QStringLiteral("version"), QJsonValue::String).toString();
    // Qt gives JSON numbers the type Double even when written without a fraction, so a date of 0
    // is accepted too.
    backup.date = required(object, QStringLiteral("date"), QJsonValue::Double).toDouble();
    const QJsonArray records = required(object, QStringLiteral("records"), QJsonValue::Array).toArray();
    backup.records.reserve(records.size());
    // The index goes along only for the error message; the first bad record ends the decoding.
    for (qsizetype i = 0; i < records.size(); ++i)
        backup.records.append(readRecord(records[i], i));
    return backup;
}

} // namespace quenlark
