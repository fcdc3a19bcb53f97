#pragma once

#include <QSize>
#include <QString>

namespace quenlark {

class Window;

// Titles the window and gives its content the size, centred on its screen.
void centreWindow(Window* window, const QString& title, QSize content);

} // namespace quenlark
