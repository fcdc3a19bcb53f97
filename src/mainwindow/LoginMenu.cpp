/*
 * Builds the signed-out menu bar from a single list of application commands. buildMenu wraps
 * validateMenuItem in a closure and passes it both to the items and to the menu bar, so one method
 * decides what is enabled.
 */
#include "mainwindow/LoginMenu.h"

#include "mainwindow/CommandPalette.h"
#include "mainwindow/MenuItems.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

namespace quenlark {

bool LoginMenu::validateMenuItem(QAction*) const
{
    return true;
}

QMenuBar* LoginMenu::buildMenu()
{
    // The closure holds this object, so the LoginMenu has to outlive every use of it.
    const auto validate = [this](QAction* action) { return validateMenuItem(action); };
    // Shared by the entries below; an empty key sequence, as for "About", means the item has no
    // shortcut.
    const auto item = [&validate](MenuCommand command, const char* title, const QKeySequence& key,
                                  std::function<void()> perform) {
        return commandItem(command, QString::fromUtf8(title), key, validate, perform);
    };
    const QList<QAction*> app = {
        item(MenuCommand::about, "About", {}, showAboutPanel),
        item(MenuCommand::update, "Update", {}, [] { CommandPalette::shared().checkForUpdate(); }),
        separatorItem(),
        item(MenuCommand::hide, "Hide Quenlark", QKeySequence(Qt::ControlModifier | Qt::Key_H), hideApplication),
        // Other programs' windows are not ours to hide on this desktop.
        item(MenuCommand::hideOthers, "Hide Others", QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_H), [] {}),
        item(MenuCommand::showAll, "Show All", {}, showAllApplications),
        separatorItem(),
        item(MenuCommand::quit, "Quit Quenlark", QKeySequence(Qt::ControlModifier | Qt::Key_Q), [] { QCoreApplication::quit(); }),
    };
    return menuBar(QStringLiteral("LoginMenu"), {app}, validate);
}

} // namespace quenlark
