/*
 * Encodes text as a QR symbol and draws it in two stages: first at one pixel per module inside a
 * white margin, then enlarged in a single step to the final size.
 */
#include "extras/QRImage.h"

#include <qrencode.h>

#include <memory>

namespace quenlark {

namespace {
constexpr int side = 300;
constexpr int quietZone = 4;

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}
} // namespace

QImage generateQRImage(const QString& text)
{
    if (!isAscii(text))
        return {};
    const QByteArray bytes = text.toLatin1();
    // Version 0 lets the library choose the smallest symbol that fits; it returns null when the
    // data fits none.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
                                                               &QRcode_free);
    if (!code || code->width <= 0)
        return {};
    // A 21-module symbol gives 21 + 2 * 4 = 29 pixels a side.
    const int modules = code->width + 2 * quietZone;
    QImage small(modules, modules, QImage::Format_Grayscale8);
    small.fill(255);
    for (int y = 0; y < code->width; ++y) {
        uchar* line = small.scanLine(y + quietZone);
        // Only the lowest bit of a module byte holds its colour, 1 being black.
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                line[x + quietZone] = 0;
    }
    QImage image = small.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    image.setText(QStringLiteral("QR"), text);
    return image;
}

} // namespace quenlark
