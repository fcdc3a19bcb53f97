#pragma once

#include "mainwindow/MenuCommand.h"

#include <QKeySequence>
#include <QList>
#include <functional>

class QAction;
class QMenuBar;

namespace quenlark {

// A command item of a menu bar: its identifier, title, the handler it names and its key. Chosen,
// it asks `validate` again and, when that allows it, runs `perform`.
QAction* commandItem(MenuCommand command, const QString& title, const QKeySequence& key,
                     const std::function<bool(QAction*)>& validate, const std::function<void()>& perform);
QAction* separatorItem();

// A menu bar named `name` holding the six menus of the application, in their order: the first
// with the given items, the others with theirs (empty where not given). Every menu validates
// its items with `validate` before it shows.
QMenuBar* menuBar(const QString& name, const QList<QList<QAction*>>& menus, const std::function<bool(QAction*)>& validate);

// The application-wide commands that both bars carry.
void showAboutPanel();
void hideApplication();
void showAllApplications();

} // namespace quenlark
