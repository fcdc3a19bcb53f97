#pragma once

#include <QObject>
#include <QPalette>

class QDBusVariant;

namespace quenlark {

// The values of the "appearance" setting, in its order.
enum class AppearanceMode { system = 0, dark = 1, light = 2 };

// The application's effective appearance. A dark or light mode wins; "system" follows the
// desktop: its colour-scheme preference from the desktop portal where one answers, otherwise the
// lightness of the desktop palette. Main thread only; created on first use after the
// QApplication.
class AppearanceService : public QObject {
    Q_OBJECT
public:
    static AppearanceService& shared();

    AppearanceMode mode() const { return _mode; }
    void setMode(AppearanceMode mode);

    // The effective appearance, worked out from the current mode and desktop state.
    bool isDark() const;
    bool isSystemDark() const;

    // What the desktop last said; tests and the desktop watchers call it.
    void setSystemDark(bool dark);

signals:
    // The effective appearance changed (a new mode, or the desktop switched while following it).
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    AppearanceService();
    void watchPortal();
    void portalScheme(uint scheme);
    void applyPalette();
    void update(bool wasDark);

    AppearanceMode _mode = AppearanceMode::system;
    QPalette _desktopPalette;
    bool _paletteDark = false;
    int _portalScheme = 0; // 0 no preference, 1 dark, 2 light
    bool _applying = false;
};

} // namespace quenlark
