/*
 * Joins fixed paths to a base address that is read from the settings on each call, so a changed
 * setting applies from the next call on.
 */
#include "common/Links.h"
#include "common/Store.h"

namespace Common {

namespace {
QString under(const char* path)
{
    return Links::base() + QLatin1String(path);
}
} // namespace

QString Links::base()
{
    QString base = Store::value(baseAddressKey).toString().trimmed();
    // A missing or blank setting falls back to the default.
    if (base.isEmpty())
        base = defaultBaseAddress;
    // The paths start with a slash, so a base ending in two slashes loses both and the result has
    // just one there.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString Links::privacyPolicy() { return under("/privacy.html"); }
QString Links::termsOfService() { return under("/terms.html"); }
QString Links::featureRequests() { return under("/feature-requests.html"); }
QString Links::reportBug() { return under("/report-bug.html"); }
QString Links::guide() { return under("/guide.html"); }
QString Links::appEvents() { return under("/app-events.html"); }
QString Links::version() { return under("/version.json"); }
QString Links::changelog() { return under("/changelog.html"); }
QString Links::quenlark() { return under("/download/Quenlark.tar.gz"); }
QString Links::feedback() { return under("/api/feedback"); }

QString signInGuideAddress() { return under("/guide.html/#signIn"); }

} // namespace Common
