/*
 * Posts work to the application object's event queue, and drops it when there is no application
 * object.
 */
#include "common/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace Common {

void Dispatch::main(std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void Dispatch::main(QObject* context, std::function<void()> work)
{
    QPointer<QObject> guard(context);
    main([guard, work = std::move(work)] {
        // Tested when the work runs, not when it is queued; a null context drops the work too.
        if (guard)
            work();
    });
}

bool Dispatch::isMain()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Common
