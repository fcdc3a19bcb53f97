#include "toolkit/AppearanceChangeable.h"

#include <common/Views.h>

#include <QPointer>

namespace quenlark {

void AppearanceChangeable::notifyAll()
{
    // Taken up front and held weakly: a recolouring may register, remove or delete objects.
    QList<QPointer<QObject>> objects;
    for (QObject* object : Common::Views::get<QObject>())
        if (dynamic_cast<AppearanceChangeable*>(object))
            objects.append(object);
    for (const auto& object : objects)
        if (auto* changeable = dynamic_cast<AppearanceChangeable*>(object.data()))
            changeable->appearanceChanged();
}

} // namespace quenlark
