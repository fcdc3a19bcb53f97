/*
 * Draws a named SVG resource into a pixmap with more pixels than its nominal size and keeps the
 * result for later calls.
 */
#include "shared/ResourceImage.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

// Outside any namespace, as the resource initialiser's name requires.
static void initResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace quenlark {

QPixmap resourceImage(const QString& name, QSize size)
{
    initResources();
    const qreal scale = std::max<qreal>(2, qGuiApp ? qGuiApp->devicePixelRatio() : 1);
    static QHash<QString, QPixmap> cache;
    // The scale is part of the key, so a screen with another ratio gets its own drawing.
    const QString key = QStringLiteral("%1@%2x%3x%4").arg(name).arg(size.width()).arg(size.height()).arg(scale);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // At scale 2 a 16x16 request gets 32x32 pixels; the ratio set below makes it count as 16x16
    // again.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/%1.svg").arg(name));
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace quenlark
