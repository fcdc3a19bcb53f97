// Shows the player pane with several tabs; each tab's player is a plain panel naming its video,
// so no engine is needed.
//
//   tabs_harness [--dark] [--screenshot <file.png>]
//
// With --screenshot the pane is grabbed into the file once it is drawn, and the harness quits.
// Under a virtual X server:
//   xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb build/tests/player/tabs_harness --screenshot tabs.png

#include "shared/Settings.h"
#include "player/PlayerView.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "player/YouTubeController.h"
#include "support/HarnessOptions.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/AppearanceChangeable.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

using namespace quenlark;

namespace {

// A panel where the page would be.
class PanelPlayer : public PlayerView {
public:
    explicit PanelPlayer(const QString& videoId) : PlayerView(nullptr)
    {
        auto* label = new QLabel(QStringLiteral("player of ") + videoId, this);
        label->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        setBackgroundColor(this, Colors::pick(QColor(0xe8, 0xe8, 0xe8), QColor(0x20, 0x20, 0x20)));
    }
    bool isLoaded() const override { return true; }
    void load() override {}
    void stop() override {}
    void play() override {}
    void close() override {}
    void update(const QString&, const QString&, const QString&) override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
};

} // namespace

int main(int argc, char** argv)
{
    TempProfile::isolateProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark tabs harness"));
    HarnessOptions options;
    options.process(app);
    registerDefaultSettings();
    AppearanceService::shared().setMode(options.dark() ? AppearanceMode::dark : AppearanceMode::light);

    TabItem::makePlayer() = [](const QString&, const QString& videoId, const QString&) { return new PanelPlayer(videoId); };
    YouTubeController pane;
    const QStringList titles = {QStringLiteral("A walk through the old harbour at dawn, with the fishing boats coming in"),
                                QStringLiteral("Sourdough in ten steps"), QStringLiteral("Jazz piano: voicings"),
                                QStringLiteral("Garden"), QStringLiteral("Night sky timelapse over the mountains")};
    for (int i = 0; i < titles.size(); ++i)
        pane.openInNewTab(Data::Video{QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("UC"), titles[i], {}, {}, false});
    pane.tabView->tabBar->selectTab(pane.tabView->tabBar->tabs().at(1));
    AppearanceChangeable::notifyAll();
    QWidget* view = pane.view();
    view->setWindowTitle(QStringLiteral("Quenlark tabs harness"));
    view->resize(900, 420);
    view->show();

    options.grabAfter(view, 500);
    return app.exec();
}
