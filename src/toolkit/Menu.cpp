/*
 * Keeps an action name on a menu item as a dynamic property and relays the menu's show and hide to
 * a delegate. Both signal handlers ask delegate() afresh, so one replaced or destroyed since the
 * last opening is not called.
 */
#include "toolkit/Menu.h"

#include <QtMath>

namespace quenlark {

namespace {
const char* const actionProperty = "menuItemAction";
} // namespace

Menu::Menu(QWidget* parent) : QMenu(parent)
{
    // aboutToShow comes before the menu takes its size, so a width set there applies.
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (NSMenuDelegate* current = delegate())
            current->menuWillOpen(this);
    });
    connect(this, &QMenu::aboutToHide, this, [this] {
        if (NSMenuDelegate* current = delegate())
            current->menuDidClose(this);
    });
}

QAction* Menu::addItem(const QString& title, const QString& action, const QString& identifier)
{
    QAction* item = addAction(title);
    setAction(item, action);
    if (!identifier.isEmpty())
        item->setObjectName(identifier);
    return item;
}

QString Menu::action(const QAction* item)
{
    return item ? item->property(actionProperty).toString() : QString();
}

void Menu::setAction(QAction* item, const QString& action)
{
    item->setProperty(actionProperty, action);
}

NSMenuDelegate* Menu::delegate() const
{
    // The flag tells a destroyed QObject delegate from one that was never a QObject. The latter
    // cannot be tracked, so it must be removed before it is destroyed.
    if (_delegateIsObject && !_delegateObject)
        return nullptr;
    return _delegate;
}

void Menu::setDelegate(NSMenuDelegate* delegate)
{
    _delegate = delegate;
    _delegateObject = dynamic_cast<QObject*>(delegate);
    _delegateIsObject = _delegateObject != nullptr;
}

void Menu::setMinimumWidthF(qreal width)
{
    _minimumWidth = width;
    // Rounded up to whole pixels: 120.2 becomes 121.
    setMinimumWidth(qCeil(width));
}

} // namespace quenlark
