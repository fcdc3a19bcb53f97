#pragma once

#include <QImage>
#include <QString>

namespace quenlark {

// Stand-in: a blank 300 by 300 image that carries the encoded text as its "QR" text.
QImage generateQRImage(const QString& text);

} // namespace quenlark
