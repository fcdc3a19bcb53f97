/*
 * Pops up a menu that copies a list of texts or puts them in a mail, joined by line breaks in both
 * cases.
 */
#include "toolkit/SharingServicePicker.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace quenlark {

QMenu* SharingServicePicker::show(const QRect& rect, QWidget* view) const
{
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("SharingServicePicker"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The lambdas hold their own copy, so the picker may be gone when an item is chosen.
    const QStringList items = _items;
    menu->addAction(QStringLiteral("Copy"), menu, [items] { copy(items); })->setObjectName(QStringLiteral("copy"));
    menu->addAction(QStringLiteral("E-mail"), menu, [items] { email(items); })->setObjectName(QStringLiteral("email"));
    menu->popup(view ? view->mapToGlobal(QPoint(rect.right(), rect.top())) : QPoint());
    return menu;
}

void SharingServicePicker::copy(const QStringList& items)
{
    QApplication::clipboard()->setText(items.join(QLatin1Char('\n')));
}

void SharingServicePicker::email(const QStringList& items)
{
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery reads percent sequences as already encoded; a literal
    // "%25" goes in as "%2525".
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(items.join(QLatin1Char('\n')))));
    QUrl mail(QStringLiteral("mailto:"));
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
}

} // namespace quenlark
