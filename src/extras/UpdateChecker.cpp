/*
 * Finds out whether a newer release is published by fetching a small JSON document and comparing
 * its version with the running one. A check first passes the due test unless forced, then
 * downloads, validates and parses the document, and finally weighs the skipped version and the two
 * version numbers. Failures travel as text through the callbacks instead of as exceptions. The
 * versions and checksum last seen are kept in one process-wide record behind a mutex, where the
 * update window reads them.
 */
#include "extras/UpdateChecker.h"

#include "shared/Settings.h"

#include <common/Exception.h>
#include <common/Links.h>
#include <common/NetworkThread.h>
#include <common/Report.h>
#include <common/Validate.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <cmath>

namespace quenlark {

namespace {

const QString source = QStringLiteral("Quenlark/UpdateChecker");

// One mutex guards all three strings; read() and write() take it for a single field, so two
// successive reads may straddle an update.
struct Remembered {
    QMutex mutex;
    QString current = QStringLiteral("unknown version");
    QString latest = QStringLiteral("unknown version");
    QString checksum;
};

// A function-local static is built on first use, and C++ makes that initialisation thread-safe.
Remembered& remembered()
{
    static Remembered values;
    return values;
}

// The member pointer selects the field. The returned copy is made while the lock is still held.
QString read(QString Remembered::*field)
{
    Remembered& r = remembered();
    QMutexLocker lock(&r.mutex);
    return r.*field;
}

void write(QString Remembered::*field, const QString& value)
{
    Remembered& r = remembered();
    QMutexLocker lock(&r.mutex);
    r.*field = value;
}

const char* const tooLargeProperty = "updateDocumentTooLarge";

} // namespace

QString cachedCurrentVersion() { return read(&Remembered::current); }
QString cachedLatestVersion() { return read(&Remembered::latest); }
QString cachedLatestChecksum() { return read(&Remembered::checksum); }

// Dropping empty pieces means "1..2.3" still parses as 1, 2, 3, while "1.2" has too few pieces and
// "1.2.3-beta" fails the pattern.
std::optional<VersionNumber> UpdateChecker::parseVersion(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    qint64 parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // The pattern rejects blanks, which toLongLong would tolerate; `ok` then catches numbers
        // beyond 64 bits.
        if (!integer.match(pieces[i]).hasMatch())
            return std::nullopt;
        parts[i] = pieces[i].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return VersionNumber{parts[0], parts[1], parts[2]};
}

bool UpdateChecker::isCheckDue(const QDateTime& now)
{
    // The setting holds seconds since the epoch. The bound below also keeps the conversion to
    // milliseconds in range: 1e13 * 1000 is 1e16, well within 64 bits.
    double stored = updateLastCheck;
    // Garbage, or a time beyond any clock, counts as never.
    if (!std::isfinite(stored) || std::abs(stored) > 1e13)
        stored = 0;
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(qint64(stored * 1000), Qt::UTC);
    // Whole hours, truncated towards zero: a stored time in the future gives a negative count.
    const qint64 hours = last.secsTo(now) / 3600;
    // 24 hours 59 minutes truncates to 24 and is not due; exactly 25 hours is. A negative count is
    // not due either.
    if (hours < dueHours)
        return false;
    updateLastCheck = double(now.toMSecsSinceEpoch()) / 1000.0;
    return true;
}

// Besides returning the version, this records it for cachedCurrentVersion(), so it must run before
// the update window builds its message.
QString UpdateChecker::currentVersion()
{
    const QString version = QStringLiteral(QUENLARK_VERSION);
    write(&Remembered::current, version);
    return version;
}

std::variant<VersionDocument, QString> UpdateChecker::parseDocument(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("The version document is not valid JSON.");
    if (!json.isObject())
        return QStringLiteral("The version document is not a JSON object.");
    const QJsonObject object = json.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().isString())
            return QStringLiteral("The version document's member \"%1\" is not a string.").arg(it.key().left(64));
    // A missing "sha256" becomes an empty string and is accepted; a missing "version" is refused
    // just below.
    VersionDocument document{object.value(QStringLiteral("version")).toString(), object.value(QStringLiteral("sha256")).toString()};
    if (document.version.isEmpty())
        return QStringLiteral("The version document names no version.");
    return document;
}

// A refused address calls `done` before this method returns; otherwise `done` runs when the reply
// finishes. Nothing captures `this`, so the checker may be destroyed in the meantime.
void UpdateChecker::latestVersion(LatestDone done) const
{
    const QUrl address(Common::Links::version());
    if (!Common::isAllowedAddress(address, false)) {
        done(std::nullopt, QStringLiteral("The version address is not an https address."));
        return;
    }
    // The application owns the manager until the finished handler schedules its deletion.
    auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(address);
    // This timeout concerns a transfer in which no bytes move, so by itself it does not limit a
    // slow but steady one.
    request.setTransferTimeout(timeoutMs);
    // Never from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager->get(request);
    Common::setDeadline(*reply, 2 * timeoutMs);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // `total` is -1 while the server has not announced a size; then only the received count
        // can trip the limit.
        if (received > documentLimit || total > documentLimit) {
            // The mark must be set before abort(), which itself emits finished; the handler tells
            // this abort from other failures by it.
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
        // Deletion is deferred because this code runs inside a signal of the reply.
        reply->deleteLater();
        manager->deleteLater();
        const bool tooLarge = reply->property(tooLargeProperty).toBool();
        const QByteArray body = tooLarge ? QByteArray() : reply->readAll();
        // The size is tested again on the body itself, so the limit does not depend on a progress
        // signal having arrived.
        if (tooLarge || body.size() > documentLimit) {
            done(std::nullopt, QStringLiteral("The version document is larger than 64 KB."));
            return;
        }
        try {
            Common::validate(*reply, body);
        } catch (const Common::Exception& e) {
            done(std::nullopt, e.message());
            return;
        }
        const auto parsed = parseDocument(body);
        if (const auto* failure = std::get_if<QString>(&parsed)) {
            done(std::nullopt, *failure);
            return;
        }
        const VersionDocument& document = std::get<VersionDocument>(parsed);
        // Both values are stored before `done` runs, so a callback that opens the update window
        // already finds them.
        write(&Remembered::latest, document.version);
        write(&Remembered::checksum, document.sha256);
        done(document, QString());
    });
}

void UpdateChecker::check(bool force, Done done) const
{
    if (!force && !isCheckDue(now())) {
        // A check that is not due reports the default result, neither newer nor failed, and does
        // so before returning.
        done({});
        return;
    }
    const QString current = currentVersion();
    latestVersion([current, done = std::move(done)](const std::optional<VersionDocument>& document, const QString& failure) {
        if (!document) {
            done({false, failure});
            return;
        }
        // A skipped version is never offered, however new it is.
        if (document->version == updateSkip.wrappedValue()) {
            done({});
            return;
        }
        const auto running = parseVersion(current);
        const auto published = parseVersion(document->version);
        if (!running || !published) {
            // The message names the text that did not parse; when neither does, it names the
            // running version.
            const QString text = QStringLiteral("The version \"%1\" is not of the form major.minor.patch.")
                                     .arg((running ? document->version : current).left(64));
            Common::report(text, source, QStringLiteral("check(force:)"));
            done({false, text});
            return;
        }
        // Parts compare as numbers, so 1.9.0 is older than 1.10.0. An equal or older published
        // version is not newer.
        done({*running < *published, QString()});
    });
}

} // namespace quenlark
