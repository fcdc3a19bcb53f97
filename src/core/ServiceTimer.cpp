/*
 * Drives the periodic download: restart() swaps the current timer for a new one, so the countdown
 * begins afresh, and each timeout starts a non-manual run.
 */
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"

#include <common/Container.h>

#include <QCoreApplication>

namespace quenlark {

void ServiceTimer::restart()
{
    if (!downloadPeriodically)
        return;
    invalidate();
    auto* next = new QTimer(QCoreApplication::instance());
    next->setObjectName(QString::fromLatin1(objectName));
    // QTimer counts in milliseconds: 900 seconds become 900000.
    next->setInterval(interval * 1000);
    QObject::connect(next, &QTimer::timeout, next, [this] { startService(); });
    next->start();
    timer = next;
}

void ServiceTimer::invalidate()
{
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    // deleteLater() frees the timer only later, so until then the QPointer would not read as empty
    // by itself.
    timer = nullptr;
}

void ServiceTimer::startService()
{
    Common::Container::resolve<Services>().start(false);
}

} // namespace quenlark
