#pragma once

// Shared pieces of the player tests: the process set-up, a player that records the scripts it
// sends, and a catcher of the addresses handed to the browser.

#include "player/WebView.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>

namespace player_test {

// The videos and the channel the tests' players stand for.
inline const QString own = QStringLiteral("AAAAAAAAAAA");
inline const QString other = QStringLiteral("BBBBBBBBBBB");
inline const QString third = QStringLiteral("CCCCCCCCCCC");
inline const QString ownChannel = QStringLiteral("UCown");

// The address of a video's watch page.
QString watch(const QString& id);

// Before QApplication exists: a temporary profile for the process, WebEngine headless (its
// sandbox off as root), and its traffic through the loopback proxy.
void prepareProcess();
// After: the players' profile, made in the process's own folders rather than in the first test
// case's.
void startEngine();

// Runs the event loop until `done` holds, at most `timeout` milliseconds; whether it holds.
// (QTest::qWaitFor can stay inside one processEvents() call for seconds while the engine posts
// events without a pause.)
bool waitFor(const std::function<bool()>& done, int timeout = 10000);

// A player whose scripts are recorded instead of sent; completions get `result`.
class RecordingWebView : public quenlark::WebView {
public:
    using WebView::WebView;
    QStringList scripts;
    QVariant result;
    void evaluate(const QString& script, const std::function<void(const QVariant&)>& done) override;
};

// Catches what would open in the default browser while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace player_test

#define PLAYER_TEST_MAIN(TestObject)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        player_test::prepareProcess();                                                                                 \
        QApplication application(argc, argv);                                                                          \
        player_test::startEngine();                                                                                    \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
