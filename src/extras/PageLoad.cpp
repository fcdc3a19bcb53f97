/*
 * Starts a page load together with a one-shot timer that stops it; a load that finishes first
 * deletes the timer.
 */
#include "extras/PageLoad.h"

#include <QTimer>
#include <QWebEngineView>

namespace quenlark {

void loadPage(QWebEngineView* view, const QUrl& address, int ms)
{
    if (!view || !address.isValid() || address.isRelative())
        return;
    // As the view's child, the timer goes when the view does.
    auto* deadline = new QTimer(view);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, view, &QWebEngineView::stop);
    QObject::connect(view, &QWebEngineView::loadFinished, deadline, &QObject::deleteLater);
    view->load(address);
    deadline->start(ms);
}

} // namespace quenlark
