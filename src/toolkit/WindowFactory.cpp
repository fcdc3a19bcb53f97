/*
 * Maps a storyboard and identifier pair to a function that makes a controller. Registration fills
 * one map shared by the whole program; instantiate looks the pair up, runs the maker and loads the
 * window before handing the controller out.
 */
#include "toolkit/WindowFactory.h"

#include <QHash>

namespace quenlark {

namespace {
QHash<QString, WindowFactory::Maker>& makers()
{
    static QHash<QString, WindowFactory::Maker> map;
    return map;
}

QString key(const QString& storyboard, const QString& identifier)
{
    return storyboard + QLatin1Char('/') + identifier;
}
} // namespace

void WindowFactory::registerWindow(const QString& storyboard, const QString& identifier, Maker maker)
{
    // Registering the same pair again replaces the earlier maker.
    makers().insert(key(storyboard, identifier), std::move(maker));
}

std::shared_ptr<WindowController> WindowFactory::instantiate(const QString& storyboard, const QString& identifier)
{
    // An unknown pair yields an empty function, which the next check turns into nullptr.
    const auto maker = makers().value(key(storyboard, identifier));
    if (!maker)
        return nullptr;
    WindowController* controller = maker();
    if (!controller)
        return nullptr;
    std::shared_ptr<WindowController> result(controller);
    result->window();
    return result;
}

bool WindowFactory::isRegistered(const QString& storyboard, const QString& identifier)
{
    return makers().contains(key(storyboard, identifier));
}

void WindowFactory::unregisterAll()
{
    makers().clear();
}

} // namespace quenlark
