#pragma once

#include <QObject>

class QAction;
class QMenuBar;

namespace quenlark {

// Builds and serves the menu bar shown while nobody is signed in: the About panel, the release
// check, hiding and quitting; the other five menus are empty. Every item is always enabled.
class LoginMenu : public QObject {
    Q_OBJECT
public:
    // A new menu bar on every call, named "LoginMenu"; the caller owns it.
    QMenuBar* buildMenu();
    bool validateMenuItem(QAction* item) const;
};

} // namespace quenlark
