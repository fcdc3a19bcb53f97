#include "player/YouTubeController.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "shared/Settings.h"

#include <QCoreApplication>
#include <QSoundEffect>

// Outside any namespace, as the resource initialiser's name requires.
static void initSoundResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace quenlark {

namespace {

// Looked up once and kept for the process; a sound that does not load plays nothing.
void playTink()
{
    static QSoundEffect* sound = [] {
        initSoundResources();
        auto* effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(QStringLiteral("qrc:/tink.wav")));
        return effect;
    }();
    if (sound->status() != QSoundEffect::Error)
        sound->play();
}

} // namespace

std::function<void()>& YouTubeController::playTabOpenSound()
{
    static std::function<void()> play = playTink;
    return play;
}

void YouTubeController::openInNewTab(const Data::Video& video)
{
    TabBar* bar = tabView->tabBar;
    bar->addTab(new TabItem(video), !bar->selectedTab);
    if (playSound)
        playTabOpenSound()();
}

void YouTubeController::openInCurrentTab(const Data::Video& video)
{
    TabBar* bar = tabView->tabBar;
    if (TabItem* selected = bar->selectedTab) {
        selected->update(video);
        tabView->reloadPlayer(selected);
        return;
    }
    bar->addTab(new TabItem(video), true);
}

} // namespace quenlark
