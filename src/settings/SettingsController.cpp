/*
 * Places the section list and the pane column side by side and handles the events that concern
 * both. Both child controllers are made in the constructor, while their views are attached in
 * viewDidLoad. One event filter watches the column, this view and, once it has appeared, the
 * window around it.
 */
#include "settings/SettingsController.h"

#include "settings/SettingsListController.h"
#include "settings/SettingsPaneController.h"
#include "toolkit/Layout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace quenlark {

SettingsController::SettingsController()
    : settingsList(new SettingsListController), settingsPane(new SettingsPaneController)
{
    // Only their views are placed here; the controllers go with this one.
    settingsList->setParent(this);
    settingsPane->setParent(this);
}

SettingsController::~SettingsController() = default;

void SettingsController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* list = settingsList->view();
    QWidget* pane = settingsPane->view();
    for (QWidget* child : {list, pane}) {
        // setParent hides a widget, so it has to be shown again.
        child->setParent(view());
        child->show();
    }
    pinTop(list, nullptr, 0);
    pinBottom(list, nullptr, 0);
    pinLeft(list, nullptr, 0);
    pinWidth(list, listWidth);
    pinTop(pane, nullptr, 0);
    pinBottom(pane, nullptr, 0);
    pinRight(pane, nullptr, 0);
    // The column starts at the list's right edge and takes the width that is left: at 500 wide,
    // 500 - 170 = 330.
    pinLeft(pane, list, 0);
    pane->setAttribute(Qt::WA_Hover);
    pane->installEventFilter(this);
    view()->installEventFilter(this);
}

// A key no control takes reaches the window itself when nothing has the focus.
void SettingsController::viewDidAppear()
{
    ViewController::viewDidAppear();
    // Installing the same filter again on a later appearance does not make it run twice.
    if (QWidget* window = view()->window(); window != view())
        window->installEventFilter(this);
}

bool SettingsController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && watched == settingsPane->view())
        settingsPane->unhighlightPanes();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && isViewLoaded() && (watched == view() || watched == view()->window())) {
        view()->window()->close();
        // The key ends here and is not passed on to the watched object.
        return true;
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace quenlark
