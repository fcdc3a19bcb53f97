// The application as a user starts it, for bench_startup: the same entry, plus a watch for the
// main window's first paint. Prints the time from the exec (the parent's steady clock reading,
// in nanoseconds, is the only argument) to the end of that paint, with the unwatched count of the
// tree it shows, then quits.
#include "core/AppDelegate.h"
#include "shared/Settings.h"
#include "core/Windows.h"
#include "mainwindow/MainWindow.h"

#include <common/Container.h>
#include <data/Schema.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(qint64 exec) : _exec(exec) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!_seen && event->type() == QEvent::Paint && watched->isWidgetType() && isMainWindow(static_cast<QWidget*>(watched)->window())) {
            _seen = true;
            // Runs once the whole paint pass, flush included, is over.
            QTimer::singleShot(0, this, &FirstPaint::painted);
        }
        return false;
    }

private:
    static bool isMainWindow(const QWidget* window)
    {
        if (!quenlark::appDelegate)
            return false;
        const auto& main = Common::Container::resolve<quenlark::Windows>().mainWindow;
        return main && main->isWindowLoaded() && main->window() == window;
    }

    void painted()
    {
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        const int unwatched = quenlark::isUserLoggedIn ? Common::Container::resolve<Data::Schema>().videoCount() : -1;
        std::printf("startup %.3f ms, %d unwatched\n", double(now - _exec) / 1e6, unwatched);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    const qint64 _exec;
    bool _seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quenlark_launch <steady clock at exec, ns>\n");
        return 2;
    }
    const qint64 exec = std::strtoll(argv[1], nullptr, 10);
    QApplication application(argc, argv);
    FirstPaint watch(exec);
    application.installEventFilter(&watch);
    const int code = quenlark::runApplication(application);
    // The application has terminated; the destructors of its registries at exit are not part of
    // what is measured (and crash at the moment: the notification observers go first).
    std::fflush(stdout);
    std::_Exit(code);
}
