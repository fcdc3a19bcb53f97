#pragma once

// The signed-in main window through the window registry, over the video list's fixture
// database (the tree's categories and channels with videos of their own), with players that
// need no engine. Each test sets its settings in `setup`, before the window shows.

#include "VideoFixture.h"

#include "core/NotificationManager.h"
#include "shared/Settings.h"
#include "support/FakePlayerView.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace quenlark {
class MainController;
class Window;
class Windows;
} // namespace quenlark

namespace commands_test {

// Badge settings that allow badges; each badge set is logged as "badge <count>".
class BadgeCenter : public quenlark::UserNotificationCenter {
public:
    explicit BadgeCenter(QStringList* log) : _log(log) {}
    void getNotificationSettings(std::function<void(const quenlark::NotificationSettings&)> completion) override;
    void setBadgeCount(qint64 count) override;

private:
    QStringList* _log;
};

struct MainShell {
    explicit MainShell(const std::function<void()>& setup = {});
    ~MainShell();
    MainShell(const MainShell&) = delete;
    MainShell& operator=(const MainShell&) = delete;

    static quenlark::Windows& windows();
    quenlark::Window* window() const;

    player_test::VideoProfile profile;
    FakePlayerView::Installed fakePlayers;
    QStringList log;
    quenlark::MainController* main = nullptr;
};

// Catches the addresses handed to the desktop, which would start a browser or a mail program.
class Browser : public QObject {
    Q_OBJECT
public:
    Browser();
    ~Browser() override;
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Answers the next dialogs with the button of this text, logging "asked <text>" for each.
void answerDialogs(const QString& button, QStringList* log);

} // namespace commands_test
