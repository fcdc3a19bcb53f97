/*
 * Works out whether the application is dark and keeps the widget palette in step. Reports from the
 * desktop portal, Qt's style hints and palette events end in update(), as does a change of mode.
 * Each path notes isDark() before it touches any state, because update() compares that with the
 * new answer to decide whether to emit changed(). The palette the desktop supplied is kept apart
 * from the one applied here, so that it can be judged and restored later.
 */
#include "toolkit/Appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QStyle>
#include <QStyleHints>

namespace quenlark {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Lightness runs from 0 to 255, so 128 is the middle: the window grey of darkPalette(), 50, counts
// as dark.
bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(50, 50, 50), base(31, 31, 31), text(230, 230, 230), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(60, 60, 60));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(75, 75, 75));
    p.setColor(QPalette::Midlight, QColor(62, 62, 62));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    p.setColor(QPalette::LinkVisited, QColor(160, 120, 230));
    p.setColor(QPalette::Highlight, QColor(48, 108, 216));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Setting a colour without a group fills all groups, so the disabled colours have to come
    // after the general ones.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    // Grey, as in the light palette: a disabled slider's groove would otherwise look usable.
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(90, 90, 90));
    return p;
}

// The portal wraps its answers in one or two variants, depending on its version.
QVariant unwrap(QVariant value)
{
    // Peels one layer per turn, so a plain value passes through untouched and a doubly wrapped one
    // takes two turns.
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}
} // namespace

AppearanceService& AppearanceService::shared()
{
    // Never deleted, so the reference stays valid while other static objects are destroyed at
    // exit.
    static AppearanceService* service = new AppearanceService;
    return *service;
}

AppearanceService::AppearanceService()
{
    if (qApp) {
        // Taken before any palette of ours is applied, while the application still has the
        // desktop's.
        _desktopPalette = QGuiApplication::palette();
        _paletteDark = isDarkPalette(_desktopPalette);
        qApp->installEventFilter(this);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (qApp)
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this](Qt::ColorScheme scheme) {
            // Unknown carries no preference, so the last known state stays.
            if (scheme != Qt::ColorScheme::Unknown)
                setSystemDark(scheme == Qt::ColorScheme::Dark);
        });
#endif
    watchPortal();
}

bool AppearanceService::isSystemDark() const
{
    // A stated preference comes first, then Qt's colour scheme where it is known, and last the
    // lightness of the desktop palette.
    if (_portalScheme == 1)
        return true;
    if (_portalScheme == 2)
        return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (qApp) {
        const auto scheme = QGuiApplication::styleHints()->colorScheme();
        if (scheme != Qt::ColorScheme::Unknown)
            return scheme == Qt::ColorScheme::Dark;
    }
#endif
    return _paletteDark;
}

bool AppearanceService::isDark() const
{
    switch (_mode) {
    case AppearanceMode::dark:
        return true;
    case AppearanceMode::light:
        return false;
    case AppearanceMode::system:
        break;
    }
    return isSystemDark();
}

void AppearanceService::setMode(AppearanceMode mode)
{
    if (mode == _mode)
        return;
    // Must be read before the mode changes. Going from system on a dark desktop to dark gives true
    // both times, so changed() is not emitted.
    const bool wasDark = isDark();
    _mode = mode;
    update(wasDark);
}

void AppearanceService::setSystemDark(bool dark)
{
    const bool wasDark = isDark();
    // Shares its field with the portal's answers, so the latest report of either kind counts.
    _portalScheme = dark ? 1 : 2;
    update(wasDark);
}

void AppearanceService::update(bool wasDark)
{
    // The palette goes first, so that receivers of changed() already find the new one.
    applyPalette();
    if (isDark() != wasDark)
        emit changed();
}

// The standard widgets follow the effective appearance through the application palette: the
// desktop's own palette when it already matches, otherwise ours.
void AppearanceService::applyPalette()
{
    // Without a QApplication there are no widgets to colour and no widget style to ask for a
    // palette.
    if (!qobject_cast<QApplication*>(qApp))
        return;
    const bool dark = isDark();
    QPalette wanted;
    // A light mode on a light desktop keeps the desktop's own colours; on a dark desktop it takes
    // the style's standard palette.
    if (dark == isDarkPalette(_desktopPalette))
        wanted = _desktopPalette;
    else if (dark)
        wanted = darkPalette();
    else
        wanted = QApplication::style()->standardPalette();
    if (wanted == QGuiApplication::palette())
        return;
    // setPalette() raises the same event that eventFilter() watches. The flag keeps our palette
    // from being recorded there as the desktop's.
    _applying = true;
    QApplication::setPalette(wanted);
    _applying = false;
}

bool AppearanceService::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !_applying) {
        // The desktop changed its palette.
        const bool wasDark = isDark();
        _desktopPalette = QGuiApplication::palette();
        _paletteDark = isDarkPalette(_desktopPalette);
        update(wasDark);
    }
    return QObject::eventFilter(watched, event);
}

void AppearanceService::watchPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the first read, so a switch made while the read is under way is still
    // reported.
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
    message << appearanceGroup << colorSchemeKey;
    // Asynchronous with a limit of 2000 ms, so a slow or absent portal does not hold up the start;
    // an error leaves the other sources in charge.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        QDBusPendingReply<QVariant> reply = *call;
        if (reply.isError())
            return;
        bool ok = false;
        const uint scheme = unwrap(reply.value()).toUInt(&ok);
        if (ok)
            portalScheme(scheme);
    });
}

void AppearanceService::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    bool ok = false;
    const uint scheme = unwrap(value.variant()).toUInt(&ok);
    if (ok)
        portalScheme(scheme);
}

void AppearanceService::portalScheme(uint scheme)
{
    const bool wasDark = isDark();
    // Any number other than 1 or 2 becomes 0, which hands the decision to the sources after the
    // portal.
    _portalScheme = scheme == 1 ? 1 : scheme == 2 ? 2 : 0;
    update(wasDark);
}

} // namespace quenlark
