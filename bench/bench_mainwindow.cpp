// The main window's root controller over the generated database (2,000 channels in 100
// categories, 500,000 videos): from the start of its creation to its first paint, from there until
// the videos of the whole tree are listed, and then a switch from two columns to three and back.

#include "BenchHome.h"
#include "DataGenerator.h"
#include "Figures.h"

#include "mainwindow/MainControllerBase.h"
#include "player/VideoController.h"
#include "shared/Settings.h"

#include <data/Database.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

using namespace quenlark;

namespace {

// Notes the first paint of the view it watches.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

struct Shown {
    std::unique_ptr<QWidget> window;
    MainControllerBase* main = nullptr;
};

// Builds and shows a main window; the time until its root view has painted once.
double showWindow(Shown& shown)
{
    FirstPaint paint;
    return milliseconds([&] {
        shown.window = std::make_unique<QWidget>();
        shown.main = new MainControllerBase;
        shown.main->setParent(shown.window.get());
        auto* box = new QVBoxLayout(shown.window.get());
        box->setContentsMargins(0, 0, 0, 0);
        shown.main->view()->installEventFilter(&paint);
        box->addWidget(shown.main->view());
        shown.window->resize(1300, 800);
        shown.window->show();
        while (!paint.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    });
}

// From the first paint until the tree's first row is selected and its videos are listed, which
// the window does after showing itself.
double fillList(MainControllerBase& main)
{
    return milliseconds([&] {
        while (main.videoController->videoCache.videos.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    });
}

double switchTwice(MainControllerBase& main)
{
    return milliseconds([&] {
        for (WindowLayout layout : {WindowLayout::triple, WindowLayout::double_}) {
            windowLayout = layout;
            main.switchLayout();
            QCoreApplication::processEvents();
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    GeneratedUserApp bench(argc, argv);
    windowLayout = WindowLayout::double_;

    constexpr int rounds = 5;
    std::vector<double> show, fill, switches;
    for (int i = 0; i < rounds; ++i) {
        Shown shown;
        show.push_back(showWindow(shown));
        fill.push_back(fillList(*shown.main));
        switches.push_back(switchTwice(*shown.main));
    }
    figure(QStringLiteral("main_window_show_ms"), median(show), QStringLiteral("ms"));
    figure(QStringLiteral("main_window_list_ms"), median(fill), QStringLiteral("ms"));
    figure(QStringLiteral("layout_switch_ms"), median(switches), QStringLiteral("ms"));
    Data::Database::close();
    return 0;
}
