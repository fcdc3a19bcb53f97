/*
 * Builds a two-item menu for sharing a text through the clipboard or a mailto: address.
 * showSharingMenu() adds deletion on close and a position to what makeSharingMenu() returns.
 */
#include "toolkit/SharingMenu.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

namespace quenlark {

QUrl mailURL(const QString& body)
{
    // Encoded by hand: the text may hold "&", "=" or "#", which must stay part of the body.
    return QUrl::fromEncoded("mailto:?body=" + QUrl::toPercentEncoding(body));
}

QMenu* makeSharingMenu(const QString& text, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("SharingMenu"));
    // The text is captured by value, since the item runs after this function has returned.
    menu->addAction(QStringLiteral("Copy"), menu, [text] { QGuiApplication::clipboard()->setText(text); })
        ->setObjectName(QStringLiteral("copy"));
    menu->addAction(QStringLiteral("E-mail"), menu, [text] { QDesktopServices::openUrl(mailURL(text)); })
        ->setObjectName(QStringLiteral("email"));
    return menu;
}

QMenu* showSharingMenu(const QString& text, QWidget* view, const QRect& rect)
{
    QMenu* menu = makeSharingMenu(text, view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // QRect::right() is left + width - 1, so a rectangle from 10 with width 20 opens the menu at
    // 30.
    menu->popup(view->mapToGlobal(QPoint(rect.right() + 1, rect.top())));
    return menu;
}

} // namespace quenlark
