#include "extras/QRImage.h"

namespace quenlark {

QImage generateQRImage(const QString& text)
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setText(QStringLiteral("QR"), text);
    return image;
}

} // namespace quenlark
