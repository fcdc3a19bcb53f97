#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace quenlark {

// An SVG of the application's resources (":/<name>.svg") drawn at the size, at twice the
// screen's pixel ratio at least so that it stays sharp when scaled down; cached by name and size.
QPixmap resourceImage(const QString& name, QSize size);

} // namespace quenlark
