#pragma once

#include <QObject>

class QMenuBar;

namespace quenlark {

// Stand-in for the target of the signed-in menu bar.
class MainMenu : public QObject {
    Q_OBJECT
public:
    // A new, empty menu bar; the caller owns it.
    QMenuBar* buildMainMenu();
};

} // namespace quenlark
