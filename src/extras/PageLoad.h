#pragma once

#include <QUrl>

class QWebEngineView;

namespace quenlark {

// Loads the page into the view and stops the load when it has not finished within `ms`; the
// page is shown as it comes. An address that is not an absolute one loads nothing.
void loadPage(QWebEngineView* view, const QUrl& address, int ms = 60000);

} // namespace quenlark
