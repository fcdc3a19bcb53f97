/*
 * Connects the toolbar's buttons to commands and decides which of them are enabled. A press runs
 * the button's stored function, which calls a method here, and that passes the command on to the
 * command palette or to a service resolved from the container. Enabled states are read from shared
 * state when the view appears and whenever updateButtons is called; nothing here watches that
 * state, so a change without such a call leaves the buttons as they were.
 */
#include "mainwindow/ToolbarController.h"

#include "core/Services.h"
#include "core/Windows.h"
#include "mainwindow/CommandPalette.h"
#include "mainwindow/ToolbarButton.h"
#include "shared/Changes.h"
#include "shared/MoveCache.h"
#include "shared/TreeState.h"

#include <common/Container.h>

#include <QEvent>
#include <QWidget>

namespace quenlark {

void ToolbarController::viewDidLoad()
{
    ToolbarControllerBase::viewDidLoad();
    // The tooltips stand in the window above the views beside the bar (ToolbarButton), so
    // nothing is needed here to keep them from being clipped.
    const QList<std::pair<ToolbarButton*, void (ToolbarController::*)()>> actions = {
        {downloadButton, &ToolbarController::download}, {markAllButton, &ToolbarController::markAll},
        {markSelectedButton, &ToolbarController::markSelected}, {createButton, &ToolbarController::create},
        {editButton, &ToolbarController::rename}, {deleteButton, &ToolbarController::delete_},
        {cutButton, &ToolbarController::cut}, {pasteButton, &ToolbarController::paste},
        {undoButton, &ToolbarController::undo}, {redoButton, &ToolbarController::redo},
        {helpButton, &ToolbarController::help}, {settingsButton, &ToolbarController::settings},
    };
    // The lambda holds its own copy of the method pointer, since the list is gone by the time a
    // button is pressed.
    for (const auto& [button, action] : actions)
        button->action = [this, action] { (this->*action)(); };
}

void ToolbarController::viewDidAppear()
{
    updateButtons();
    installTrackingArea();
}

void ToolbarController::installTrackingArea()
{
    // However often the view appears, the controller ends up as a single filter on the bar.
    view()->removeEventFilter(this);
    view()->installEventFilter(this);
}

// Qt sends the bar no Leave when the pointer moves onto one of its child buttons, so the flag
// survives a move from button to button.
bool ToolbarController::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the bar brings back the full delay for the next tooltip.
    if (watched == view() && event->type() == QEvent::Leave)
        ToolbarButton::tooltipShown = false;
    // The event is only observed; the base class decides whether it goes on to the bar.
    return ToolbarControllerBase::eventFilter(watched, event);
}

void ToolbarController::download()
{
    Common::Container::resolve<Services>().start(true);
}

void ToolbarController::markAll()
{
    CommandPalette::shared().markAll();
}

void ToolbarController::markSelected()
{
    CommandPalette::shared().markSelected();
}

void ToolbarController::create()
{
    CommandPalette::shared().createFolder();
}

void ToolbarController::rename()
{
    CommandPalette::shared().renameFolder();
}

// The underscore is there because delete is a C++ keyword.
void ToolbarController::delete_()
{
    CommandPalette::shared().remove();
}

void ToolbarController::cut()
{
    CommandPalette::shared().cut();
}

void ToolbarController::paste()
{
    CommandPalette::shared().paste();
}

void ToolbarController::undo()
{
    CommandPalette::shared().undo();
}

void ToolbarController::redo()
{
    CommandPalette::shared().redo();
}

void ToolbarController::help()
{
    CommandPalette::shared().openUserGuide();
}

void ToolbarController::settings()
{
    Common::Container::resolve<Windows>().showSettings();
}

void ToolbarController::updateButtons()
{
    const CommandPalette& palette = CommandPalette::shared();
    downloadButton->setEnabled(!Services::downloadInProgress);
    markAllButton->setEnabled(true);
    updateMarkSelectedButton();
    createButton->setEnabled(true);
    editButton->setEnabled(palette.canRename());
    deleteButton->setEnabled(palette.canRemove());
    cutButton->setEnabled(palette.canCut());
    pasteButton->setEnabled(!MoveCache::moves.isEmpty());
    updateUndoButton();
    updateRedoButton();
}

// The root id counts here, unlike in the palette's predicates.
void ToolbarController::updateMarkSelectedButton()
{
    // Two folders and no channel give 2 and enable the button; only an empty selection of both
    // kinds disables it.
    markSelectedButton->setEnabled(selectedFolders.size() + selectedChannels.size() != 0);
}

void ToolbarController::updateUndoButton()
{
    undoButton->setEnabled(!Common::Container::resolve<Changes>().undos.isEmpty());
}

void ToolbarController::updateRedoButton()
{
    redoButton->setEnabled(!Common::Container::resolve<Changes>().redos.isEmpty());
}

} // namespace quenlark
