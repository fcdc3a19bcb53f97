#pragma once

#include "mainwindow/MenuCommand.h"

#include <QKeySequence>
#include <QObject>

class QAction;
class QKeyEvent;
class QMenuBar;
class QWidget;


namespace quenlark {

// Builds and serves the signed-in menu bar: six menus whose items reach the main window's
// commands, with their keys, check marks mirroring the settings, show and hide pairs of which
// only the fitting one is shown, and enabling by the toolbar's rules. Every item is validated
// before its menu shows and before its key acts, and again when it is chosen, so a disabled
// command never runs: the key of a disabled item does nothing, whichever widget has the focus,
// unless that widget takes the key as its own (a text field's editing keys).
class MainMenu : public QObject {
    Q_OBJECT
public:
    MainMenu();
    ~MainMenu() override;

    // A new menu bar on every call, named "MainMenu"; the caller owns it.
    QMenuBar* buildMainMenu();

    // Whether the item is enabled; sets its check mark or hides it first where its command says.
    // Items without a known identifier are enabled.
    bool validateMenuItem(QAction* item) const;
    // Runs the command as its item does, with no validation.
    void perform(MenuCommand command);

    // Sets every command item's enabled flag, check mark and hidden flag of the bar afresh.
    void validateAll(QMenuBar* bar) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* item(MenuCommand command, const char* title, const QKeySequence& key = {});
    // Whether the widget takes the key for itself, as a text field takes its editing keys.
    bool claims(QWidget* widget, const QKeyEvent* key);

    bool _probing = false;
};

} // namespace quenlark
