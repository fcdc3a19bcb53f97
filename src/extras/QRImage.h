#pragma once

#include <QImage>
#include <QString>

namespace quenlark {

// A QR code of the text's ASCII bytes (error correction M, with the standard four-module quiet
// zone), scaled with nearest-neighbour sampling to exactly 300 x 300. The image carries the text
// as its "QR" text. A null image when the text has a character outside ASCII or no code can be
// made.
QImage generateQRImage(const QString& text);

} // namespace quenlark
