/*
 * Brings up a live main window for a test and takes it down again. MainShell fills the container,
 * installs a badge center that writes into its log, runs the caller's setup, then shows the window
 * and waits until it is exposed and a first row is selected. Its destructor closes the window and
 * drops the dialog presenter and the badge center. Browser and answerDialogs stand in for the
 * desktop and the user, so a test can read back what was opened or asked.
 */
#include "CommandsFixture.h"

#include "core/Authentication.h"
#include "core/LifeCycle.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "core/Storyboards.h"
#include "core/Windows.h"
#include "mainwindow/MainController.h"
#include "mainwindow/MainWindow.h"
#include "toolkit/Dialogs.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/EditableNodeController.h"
#include "tree/LiveOutlines.h"
#include "toolkit/Window.h"

#include <common/Container.h>
#include <common/Views.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QtTest>

using namespace quenlark;

namespace commands_test {

void BadgeCenter::getNotificationSettings(std::function<void(const NotificationSettings&)> completion)
{
    NotificationSettings settings;
    settings.badgeSetting = NotificationSetting::enabled;
    completion(settings);
}

void BadgeCenter::setBadgeCount(qint64 count)
{
    _log->append(QStringLiteral("badge %1").arg(count));
}

MainShell::MainShell(const std::function<void()>& setup)
{
    registerStoryboards();
    Common::Container::registerType<Authentication>();
    Common::Container::registerType<ServiceTimer>();
    Common::Container::registerType<LifeCycle>();
    Common::Container::registerType<Services>();
    Common::Container::registerType<Windows>();
    Common::Container::registerType<Dialogs>();
    NotificationManager::setCenter(std::make_unique<BadgeCenter>(&log));
    NotificationManager::badgeCount = 0;
    // Without a Google account behind it a download only fails, at a moment of its own.
    autoStartupDownload = false;
    // The default argument is an empty function, and calling one throws. Setup runs before
    // showMain, so the window already finds its settings.
    if (setup)
        setup();
    windows().showMain();
    main = Common::Views::resolve<MainController>();
    if (!QTest::qWaitForWindowExposed(window()))
        qWarning("the main window was not exposed");
    // The trees select their first row after the window's first paint; tests start from there,
    // so that selection does not replace what a test lists.
    const auto firstSelection = [] {
        const EditableNodeController* outline = liveOutlines().folderOutline();
        return outline && outline->outlineView->outlineView->numberOfSelectedRows() > 0;
    };
    // Waits five seconds at most; a timeout only warns, and the test goes on without a selection.
    if (!QTest::qWaitFor(firstSelection, 5000))
        qWarning("the trees made no first selection");
}

MainShell::~MainShell()
{
    if (Window* shown = window())
        shown->close();
    Dialogs::setPresenter({});
    // The center writes through a pointer to log, so it is replaced here, before that member is
    // destroyed.
    NotificationManager::setCenter(nullptr);
    NotificationManager::badgeCount = 0;
}

Windows& MainShell::windows()
{
    return Common::Container::resolve<Windows>();
}

Window* MainShell::window() const
{
    const auto& field = windows().mainWindow;
    return field && field->isWindowLoaded() ? field->window() : nullptr;
}

namespace {
const char* const schemes[] = {"https", "http", "mailto"};
}

Browser::Browser()
{
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

Browser::~Browser()
{
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void answerDialogs(const QString& button, QStringList* log)
{
    // The presenter keeps button by value but log by pointer, so log must outlive it or be null.
    // It stays installed until the next setPresenter call, such as the one in ~MainShell.
    Dialogs::setPresenter([button, log](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (log)
            log->append(QStringLiteral("asked ") + button);
        // A dialog that is no message box yields an empty list here and, like a box without that
        // button, is rejected.
        for (QAbstractButton* candidate : box ? box->buttons() : QList<QAbstractButton*>{})
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        dialog.reject();
    });
}

} // namespace commands_test
