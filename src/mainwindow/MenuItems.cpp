/*
 * Makes the command items, separators and menu bar, and carries out the about, hide and show
 * commands. The caller's validation function is used twice: when a menu opens, to set the enabled
 * flags, and again when an item is triggered.
 */
#include "mainwindow/MenuItems.h"

#include "toolkit/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>

namespace quenlark {

QAction* commandItem(MenuCommand command, const QString& title, const QKeySequence& key,
                     const std::function<bool(QAction*)>& validate, const std::function<void()>& perform)
{
    auto* item = new QAction;
    item->setObjectName(rawValue(command));
    item->setText(title);
    // The action name equals the identifier except for hide, whose action is hideApplication.
    Menu::setAction(item, command == MenuCommand::hide ? QStringLiteral("hideApplication") : rawValue(command));
    if (!key.isEmpty())
        item->setShortcut(key);
    // The item is also the connection's context, so the copied functions go away with it.
    QObject::connect(item, &QAction::triggered, item, [item, validate, perform] {
        // The state may have changed since the menu or the key last asked.
        if (validate(item))
            perform();
    });
    return item;
}

QAction* separatorItem()
{
    auto* item = new QAction;
    item->setSeparator(true);
    return item;
}

QMenuBar* menuBar(const QString& name, const QList<QList<QAction*>>& menus, const std::function<bool(QAction*)>& validate)
{
    // The titles fix the number of menus. A missing list gives an empty menu: with three lists,
    // View, Windows and Help would have no items.
    static const char* const titles[] = {"Quenlark", "Edit", "Tabs", "View", "Windows", "Help"};
    auto* bar = new QMenuBar;
    bar->setObjectName(name);
    for (int i = 0; i < int(std::size(titles)); ++i) {
        QAction* top = submenuItem(QString::fromLatin1(titles[i]), menus.value(i));
        bar->addAction(top);
        adopt(top, bar);
    }
    // Every menu and submenu checks its own items as it opens.
    const QList<QMenu*> submenus = bar->findChildren<QMenu*>();
    for (QMenu* menu : submenus)
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, validate] {
            for (QAction* item : menu->actions())
                if (!item->objectName().isEmpty())
                    item->setEnabled(validate(item));
        });
    return bar;
}

void showAboutPanel()
{
    auto* panel = new QMessageBox(QMessageBox::Information, QStringLiteral("About Quenlark"),
                                  QStringLiteral("Quenlark %1").arg(QCoreApplication::applicationVersion()),
                                  QMessageBox::Ok, QApplication::activeWindow());
    panel->setObjectName(QStringLiteral("AboutPanel"));
    panel->setInformativeText(QStringLiteral("Your YouTube subscriptions, kept on this computer."));
    // open() returns at once, so the panel has to delete itself when it is closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->open();
}

void hideApplication()
{
    // Open popup menus are top-level widgets too and are left out, as minimizing makes sense only
    // for real windows.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isWindow() && window->isVisible() && !qobject_cast<QMenu*>(window))
            window->showMinimized();
}

void showAllApplications()
{
    // Nothing records why a window was minimized, so those the user minimized by hand come back
    // too.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isWindow() && window->isMinimized())
            window->showNormal();
}

} // namespace quenlark
