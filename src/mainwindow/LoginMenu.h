#pragma once

#include <QObject>

class QMenuBar;

namespace quenlark {

// Stand-in for the target of the signed-out menu bar.
class LoginMenu : public QObject {
    Q_OBJECT
public:
    // A new, empty menu bar; the caller owns it.
    QMenuBar* buildMenu();
};

} // namespace quenlark
