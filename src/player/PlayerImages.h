#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace quenlark {

// An SVG of the application's resources (":/<name>.svg") drawn at the size, sharp on the
// screen's pixel ratio; cached by name and size.
QPixmap playerImage(const QString& name, QSize size);

} // namespace quenlark
