#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QApplication;

namespace quenlark {

// The application's delegate: records the launch, registers the settings defaults and the
// shared services, and runs the launch and termination sequences.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool applicationSupportsSecureRestorableState() const { return true; }
    // Addresses handed to the application (the sign-in redirect): only the first one counts.
    void open(const QList<QUrl>& urls);

    // Makes this the delegate of `application`: launching finishes when its event loop starts,
    // termination runs when it is about to quit, and closing the last window ends it.
    void install(QApplication& application);

private:
    void lastWindowClosed();
};

// The process-wide delegate, set by the entry point.
inline QPointer<AppDelegate> appDelegate;

// The body of the process entry: names the application, makes and installs its delegate and
// runs the event loop to its end. Returns the exit code.
int runApplication(QApplication& application);

} // namespace quenlark
