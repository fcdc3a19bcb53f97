/*
 * Takes a screenshot harness from start-up to exit: the environment is set before the application
 * exists, the parser is then filled and run, and a polling timer finally grabs the window. The
 * grab steps read parsed options, so process() has to run before them. They start timers and
 * return at once; the result arrives as the application's exit status.
 */
#include "support/HarnessOptions.h"
#include "support/ConnectProxy.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

void HarnessOptions::prepareProcess(Engine engine)
{
    TempProfile::isolateProcess();
    if (engine == Engine::none)
        return;
    // The engine's sandbox cannot start as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ConnectProxy::prepareProcess();
}

HarnessOptions::HarnessOptions(const QList<QCommandLineOption>& own)
    : _screenshot(QStringLiteral("screenshot"), QStringLiteral("Grab the window into <file> and quit."),
                  QStringLiteral("file")),
      _dark(QStringLiteral("dark"), QStringLiteral("Use the dark appearance."))
{
    _parser.addHelpOption();
    _parser.addOptions({_screenshot, _dark});
    _parser.addOptions(own);
}

void HarnessOptions::process(const QCoreApplication& application)
{
    _parser.process(application);
}

void HarnessOptions::grabWhen(QWidget* window, std::function<bool()> settled, int graceMs, int timeoutMs) const
{
    if (!screenshot())
        return;
    const QString file = _parser.value(_screenshot);
    // The window may be destroyed while the timers run; the pointer is then null and the run exits
    // with 1.
    const QPointer<QWidget> shown(window);
    auto* poll = new QTimer(QCoreApplication::instance());
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        // Running out of time ends the wait but not the grab: a window that never settles is still
        // saved.
        if (!settled() && clock.elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(graceMs, QCoreApplication::instance(), [=] {
            QCoreApplication::exit(shown && shown->grab().save(file) ? 0 : 1);
        });
    });
    poll->start(100);
}

void HarnessOptions::grabAfter(QWidget* window, int msecs) const
{
    // The lambda's copy keeps this start time. It is checked at each 100 ms poll, so a wait of 250
    // ms ends at about 300.
    QElapsedTimer clock;
    clock.start();
    grabWhen(window, [clock, msecs] { return clock.elapsed() >= msecs; }, 0);
}
