#pragma once

#include "toolkit/ViewController.h"
#include "toolkit/Window.h"

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace quenlark {

class WindowController;
class MainMenu;
class LoginMenu;
class LoginWindow;
class MainWindow;
class SettingsWindow;
class ArchiveWindow;
class RenameWindow;
class CreateWindow;
class FeedbackWindow;
class WelcomeWindow;
class QRWindow;
class MarkWindow;
class GuideWindow;
class UpdateWindow;
class DownloadWindow;

// Opens the application's windows, installs the two menu bars, keeps the controller of every
// window it opened and forgets a window when it closes. Windows are known by their identifier,
// which equals their name.
class Windows : public QObject, public WindowDelegate {
    Q_OBJECT
public:
    Windows();
    ~Windows() override;

    std::unique_ptr<MainMenu> mainMenu;
    std::unique_ptr<LoginMenu> loginMenu;
    std::shared_ptr<LoginWindow> loginWindow;
    std::shared_ptr<MainWindow> mainWindow;
    std::shared_ptr<SettingsWindow> settingsWindow;
    std::shared_ptr<ArchiveWindow> archiveWindow;
    std::shared_ptr<RenameWindow> renameWindow;
    std::shared_ptr<CreateWindow> createWindow;
    std::shared_ptr<FeedbackWindow> feedbackWindow;
    std::shared_ptr<WelcomeWindow> welcomeWindow;
    std::shared_ptr<QRWindow> qrWindow;
    std::shared_ptr<MarkWindow> markWindow;
    std::shared_ptr<GuideWindow> guideWindow;
    std::shared_ptr<UpdateWindow> updateWindow;
    std::shared_ptr<DownloadWindow> downloadWindow;

    // A new controller from the storyboard "<name>Window" with the identifier "<name>Window",
    // or nullptr.
    std::shared_ptr<WindowController> loadWindow(const QString& name);

    // Each shows its window; one that is already open is raised instead of loaded again.
    void showMain();
    void showLogin();
    void showSettings();
    void showArchive();
    // A fresh form, unless the open one holds something typed, attached or being sent: that
    // one is raised instead, so nothing the user wrote is thrown away.
    void showFeedback();
    void showMark();
    // A fresh window with a fresh transfer on every call; an earlier one stays open with its
    // own transfer until the user closes it.
    void showDownload();
    // Runs the QR window modally and returns when it closes.
    void showQR(const QString& text);

    // The menu bar in use: the signed-in one after showMain(), the signed-out one after
    // showLogin().
    QMenuBar* menu() const { return _menu; }

    void windowDidResignKey(Window* window) override;
    void windowWillClose(Window* window) override;
    void windowWillEnterFullScreen(Window* window) override;
    void windowWillExitFullScreen(Window* window) override;

    // Takes every controller and view in this controller's window out of Common::Views.
    void removeViews(WindowController* controller);
    // Writes the open player tabs to the tabs file and closes them, then the windows that
    // belong to the main window.
    void saveSession();

private:
    template <class Controller>
    void show(std::shared_ptr<Controller>& field, const QString& name);
    template <class Controller>
    void forget(std::shared_ptr<Controller>& field);
    void install(QMenuBar* menu, WindowController* controller);
    void setHeaderHeight(Window* window, qreal height);

    QPointer<QMenuBar> _menu;
    // Windows replaced in their field but still open.
    QList<std::shared_ptr<WindowController>> _replaced;
};

} // namespace quenlark
