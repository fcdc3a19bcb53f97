#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <functional>
#include <optional>
#include <variant>

namespace quenlark {

// The versions the update window names and the checksum the release download checks. Each is
// "unknown version" (the checksum: empty) until a check writes it; they live for the process
// and keep the last value written. Safe from any thread.
QString cachedCurrentVersion();
QString cachedLatestVersion();
QString cachedLatestChecksum();

// major.minor.patch, compared part by part as numbers.
struct VersionNumber {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
    auto operator<=>(const VersionNumber&) const = default;
};

// What the maker's version document says about the latest release.
struct VersionDocument {
    QString version;
    QString sha256; // lower-case hex of the release file; empty when the document names none
};

// Decides whether a release newer than the running one should be offered. One object per
// check; its callbacks arrive in the main event loop.
class UpdateChecker {
public:
    // The outcome of a check. `failure` says why nothing could be decided; it is empty when the
    // check ran to its end, also when it was not due.
    struct Result {
        bool newer = false;
        QString failure;
    };
    using Done = std::function<void(const Result&)>;
    using LatestDone = std::function<void(const std::optional<VersionDocument>& document, const QString& failure)>;

    static constexpr qint64 documentLimit = 64 * 1024;
    static constexpr int timeoutMs = 30000;
    // Automatic checks are at least this many whole hours apart.
    static constexpr qint64 dueHours = 25;

    // Three decimal integers separated by "." (empty pieces dropped), each with an optional sign
    // and within 64 bits; nothing otherwise.
    static std::optional<VersionNumber> parseVersion(const QString& text);
    // Whether an automatic check is due at `now`; when it is, `now` is stored as the last check
    // at once, so that a check whose request fails still counts.
    static bool isCheckDue(const QDateTime& now);
    // The version this build was made as.
    static QString currentVersion();
    // The document in `body`, or the reason it is refused: the top level must be an object whose
    // members are all strings, with a "version" that is not empty.
    static std::variant<VersionDocument, QString> parseDocument(const QByteArray& body);

    // Fetches the version document over https, at most documentLimit bytes; writes
    // cachedLatestVersion (and its checksum) when a document was read.
    void latestVersion(LatestDone done) const;
    // `force` skips the due test: a check from the menu neither waits for nor moves the clock.
    void check(bool force, Done done) const;

    // The time a check reads; tests replace it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace quenlark
