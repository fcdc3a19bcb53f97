/*
 * Loads windows by name, keeps their controllers in shared pointers and drops them again when they
 * close. show() loads a controller, marks its window with an identifier and makes this object the
 * delegate, so a later close arrives in windowWillClose(), which uses the identifier to find the
 * field to empty. Before a controller is released, its views are taken out of Common::Views, and
 * closing the main window first saves the player tabs. The menu bar is swapped separately, by
 * install(), after the main or the login window is shown.
 */
#include "core/Windows.h"
#include "core/LoginWindow.h"
#include "edits/ArchiveWindow.h"
#include "edits/CreateWindow.h"
#include "edits/MarkWindow.h"
#include "edits/RenameWindow.h"
#include "extras/DownloadWindow.h"
#include "extras/FeedbackController.h"
#include "extras/FeedbackWindow.h"
#include "extras/GuideWindow.h"
#include "extras/QRController.h"
#include "extras/QRImage.h"
#include "extras/QRWindow.h"
#include "extras/UpdateWindow.h"
#include "extras/WelcomeWindow.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/LoginMenu.h"
#include "mainwindow/MainController.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWindow.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "player/YouTubeController.h"
#include "settings/SettingsWindow.h"
#include "toolkit/Layout.h"
#include "toolkit/ViewController.h"
#include "toolkit/WindowFactory.h"

#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/Report.h>
#include <common/Views.h>

#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

namespace quenlark {

Windows::Windows() : mainMenu(std::make_unique<MainMenu>()), loginMenu(std::make_unique<LoginMenu>())
{
}

// The menu may never have found a window to own it, so it is deleted here. _menu is a QPointer: if
// a window has already destroyed the bar, it reads as null and the delete does nothing.
Windows::~Windows()
{
    delete _menu;
}

std::shared_ptr<WindowController> Windows::loadWindow(const QString& name)
{
    // The same string serves as storyboard name and identifier: "QR" gives "QRWindow" for both.
    const QString storyboard = name + QStringLiteral("Window");
    return WindowFactory::instantiate(storyboard, storyboard);
}

// Raises the window in the field if it is open, otherwise loads a new one into it. A controller of
// another type than the field's fails the cast and leaves the field null, and nothing is shown.
template <class Controller>
void Windows::show(std::shared_ptr<Controller>& field, const QString& name)
{
    // A second copy would leave the open one untracked, with its views still registered.
    if (field && field->isWindowLoaded() && field->window()) {
        field->window()->makeKeyAndOrderFront();
        return;
    }
    field = std::dynamic_pointer_cast<Controller>(loadWindow(name));
    // Identifier and delegate are set before the window is shown, so that even an immediate close
    // is recognised in windowWillClose(). The identifier is the bare name, such as "Main", not
    // "MainWindow".
    if (field && field->window()) {
        field->window()->setIdentifier(name);
        field->window()->setDelegate(this);
    }
    if (field)
        field->showWindow();
}

template <class Controller>
void Windows::forget(std::shared_ptr<Controller>& field)
{
    // Must come before the field is emptied: removeViews() finds the views through the
    // controller's window.
    removeViews(field.get());
    // The controller hides its window and deletes it from the event loop, so this is safe from
    // inside the window's own close handling.
    field = nullptr;
}

// Makes the given bar the current one and hangs it in the controller's window. Without a loaded
// window the bar is still kept in _menu, with no parent, until the next install() or the
// destructor disposes of it.
void Windows::install(QMenuBar* menu, WindowController* controller)
{
    // The old bar is deleted from the event loop, not at once, because one of its own actions may
    // be what led here.
    if (_menu)
        _menu->deleteLater();
    _menu = menu;
    if (!controller || !controller->isWindowLoaded() || !controller->window())
        return;
    Window* window = controller->window();
    // A layout reserves room for its menu bar and takes it over as a child; a window without a
    // layout simply becomes the bar's parent.
    if (QLayout* layout = window->layout())
        layout->setMenuBar(menu);
    else
        menu->setParent(window);
}

void Windows::showMain()
{
    show(mainWindow, QStringLiteral("Main"));
    // The bar is built afresh on each call, even when show() only raised a window that was already
    // open.
    install(mainMenu->buildMainMenu(), mainWindow.get());
}

void Windows::showLogin()
{
    show(loginWindow, QStringLiteral("Login"));
    install(loginMenu->buildMenu(), loginWindow.get());
}

void Windows::showSettings()
{
    show(settingsWindow, QStringLiteral("Settings"));
}

void Windows::showArchive()
{
    show(archiveWindow, QStringLiteral("Archive"));
}

void Windows::showFeedback()
{
    if (feedbackWindow && feedbackWindow->isWindowLoaded() && feedbackWindow->window()) {
        // The cast gives null if the content is not a feedback form; such a window is replaced
        // like an empty one.
        auto* form = dynamic_cast<FeedbackController*>(feedbackWindow->window()->contentViewController());
        if (form && form->hasInput()) {
            feedbackWindow->window()->makeKeyAndOrderFront();
            return;
        }
        // Empty: nothing is lost when it gives way to the fresh one.
        feedbackWindow->window()->close();
        // Closing normally empties the field already, through windowWillClose(). The reset makes
        // certain that show() below loads a form instead of raising the old one.
        feedbackWindow = nullptr;
    }
    show(feedbackWindow, QStringLiteral("Feedback"));
}

void Windows::showMark()
{
    show(markWindow, QStringLiteral("Mark"));
}

void Windows::showDownload()
{
    // The open window moves to _replaced, which keeps its controller and transfer alive while the
    // field goes to the new one. After two calls the first window is in _replaced and the second
    // in downloadWindow, both with the identifier "Download".
    if (downloadWindow && downloadWindow->isWindowLoaded() && downloadWindow->window())
        _replaced.append(downloadWindow);
    downloadWindow = nullptr;
    show(downloadWindow, QStringLiteral("Download"));
}

// Does not go through show(), because the code has to be drawn before the window runs and the call
// has to block. If a QR window is already open it is raised with the code it has, and the new text
// is not used.
void Windows::showQR(const QString& text)
{
    if (qrWindow && qrWindow->isWindowLoaded() && qrWindow->window()) {
        qrWindow->window()->makeKeyAndOrderFront();
        return;
    }
    qrWindow = std::dynamic_pointer_cast<QRWindow>(loadWindow(QStringLiteral("QR")));
    if (!qrWindow || !qrWindow->window())
        return;
    // Kept alive for the whole modal loop, though the close handling empties the field.
    std::shared_ptr<QRWindow> running = qrWindow;
    Window* window = running->window();
    window->setIdentifier(QStringLiteral("QR"));
    window->setDelegate(this);
    if (auto* qr = dynamic_cast<QRController*>(window->contentViewController())) {
        // Called for its side effect: the view has to exist before the image and the button are
        // used.
        qr->view();
        qr->imageView->setPixmap(QPixmap::fromImage(generateQRImage(text)));
        connect(qr->closeButton, &QPushButton::clicked, qr, &QRController::close, Qt::UniqueConnection);
    }
    // Returns once windowWillClose() has seen the "QR" window close and called stopModal().
    window->runModal();
}

// These three windows close as soon as another window takes the keyboard focus. The others stay
// open.
void Windows::windowDidResignKey(Window* window)
{
    static const QStringList closing = {QStringLiteral("Mark"), QStringLiteral("Settings"), QStringLiteral("Archive")};
    if (window && closing.contains(window->identifier()))
        window->close();
}

// Releases whatever belongs to the closing window. A window without an identifier is ignored.
void Windows::windowWillClose(Window* window)
{
    if (!window || window->identifier().isEmpty())
        return;
    // Searched first and by window pointer, because a replaced download window has the same
    // identifier as the one in downloadWindow. Removing the entry gives up this object's hold on
    // the controller.
    for (qsizetype i = 0; i < _replaced.size(); ++i) {
        if (_replaced[i]->isWindowLoaded() && _replaced[i]->window() == window) {
            removeViews(_replaced[i].get());
            _replaced.removeAt(i);
            return;
        }
    }
    const QString id = window->identifier();
    // Only the tracked window of that name empties its field.
    auto isTracked = [window](const auto& field) {
        return field && field->isWindowLoaded() && field->window() == window;
    };

    if (id == QLatin1String("Main")) {
        if (!isTracked(mainWindow))
            return;
        // The session is saved before forget(), since saveSession() finds the player through
        // Common::Views, from which forget() removes it.
        saveSession();
        forget(mainWindow);
        return;
    }

    // Set only when a tracked window that runs modally was closed, so that closing a stray window
    // of the same name cannot end someone else's modal loop.
    bool modal = false;
    auto closed = [&](auto& field, bool stopsModal) {
        if (!isTracked(field))
            return;
        forget(field);
        modal = stopsModal;
    };
    // The names must equal the identifiers given on opening. A window that other code puts in one
    // of these fields is forgotten in the same way only if its identifier and delegate are set
    // too.
    if (id == QLatin1String("Login")) closed(loginWindow, false);
    else if (id == QLatin1String("Settings")) closed(settingsWindow, false);
    else if (id == QLatin1String("Archive")) closed(archiveWindow, false);
    else if (id == QLatin1String("Feedback")) closed(feedbackWindow, false);
    else if (id == QLatin1String("Welcome")) closed(welcomeWindow, false);
    else if (id == QLatin1String("Mark")) closed(markWindow, false);
    else if (id == QLatin1String("Update")) closed(updateWindow, false);
    else if (id == QLatin1String("Download")) closed(downloadWindow, false);
    else if (id == QLatin1String("Guide")) closed(guideWindow, false);
    else if (id == QLatin1String("Rename")) closed(renameWindow, true);
    else if (id == QLatin1String("Create")) closed(createWindow, true);
    else if (id == QLatin1String("QR")) closed(qrWindow, true);
    if (modal)
        Window::stopModal();
}

// Changes the header through the height constraint on its view. Does nothing for windows other
// than the main one, or while the header's view is not loaded.
void Windows::setHeaderHeight(Window* window, qreal height)
{
    if (!window || window->identifier() != QLatin1String("Main"))
        return;
    auto* main = Common::Views::resolve<MainController>();
    if (!main || !main->headerController || !main->headerController->isViewLoaded())
        return;
    if (Constraint* constraint = quenlark::constraint(main->headerController->view(), ConstraintKind::height))
        constraint->setConstant(height);
}

void Windows::windowWillEnterFullScreen(Window* window)
{
    // A height of 0 collapses the header in full screen; leaving full screen restores
    // HeaderController::height.
    setHeaderHeight(window, 0);
}

void Windows::windowWillExitFullScreen(Window* window)
{
    setHeaderHeight(window, HeaderController::height);
}

void Windows::removeViews(WindowController* controller)
{
    if (!controller || !controller->isWindowLoaded() || !controller->window())
        return;
    const QWidget* window = controller->window();
    // Both lists are fetched before anything is removed, so the removals do not disturb the loops.
    const QList<ViewController*> controllers = Common::Views::get<ViewController>();
    const QList<QWidget*> views = Common::Views::get<QWidget>();
    // A view belongs to the closing window if its top-level widget is that window. Controllers
    // without a loaded view have no window to compare and are passed over.
    for (ViewController* viewController : controllers)
        if (viewController->isViewLoaded() && viewController->view()->window() == window)
            Common::Views::remove(viewController);
    for (QWidget* view : views)
        if (view->window() == window)
            Common::Views::remove(view);
}

void Windows::saveSession()
{
    if (auto* youTube = Common::Views::resolve<YouTubeController>(); youTube && youTube->tabView) {
        TabView* tabView = youTube->tabView;
        // The tabs are written while they are still open; after closeAllTabs() there would be none
        // to record.
        tabView->activeTabs.save();
        if (tabView->tabBar->selectedTab)
            tabView->tabBar->closeAllTabs();
    }
    // These windows have no purpose without the main window. When called from windowWillClose(),
    // closing them re-enters that method, which empties each field in turn.
    if (mainWindow && mainWindow->isWindowLoaded() && mainWindow->window())
        mainWindow->stopObservingAppearance();
    if (settingsWindow)
        settingsWindow->close();
    if (archiveWindow)
        archiveWindow->close();
    if (feedbackWindow)
        feedbackWindow->close();
}

} // namespace quenlark
