/*
 * Gives the header its title bar behaviour and its progress text. The filter that viewDidLoad
 * installs on the view consumes double clicks, presses and releases there and hands other events
 * to the base; the two progress methods write into the base's labels.
 */
#include "mainwindow/HeaderController.h"

#include "shared/Settings.h"
#include "toolkit/NSLabel.h"

#include <QEvent>
#include <QWidget>

namespace quenlark {

void HeaderController::viewDidLoad()
{
    HeaderControllerBase::viewDidLoad();
    view()->installEventFilter(this);
}

bool HeaderController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            QWidget* window = view()->window();
            if (window->isMaximized())
                window->showNormal();
            else
                window->showMaximized();
            return true;
        }
        // Single clicks stop here, so that they do not reach the window behind the header.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            return true;
    }
    return HeaderControllerBase::eventFilter(watched, event);
}

void HeaderController::showProgress(const QString& text, int value)
{
    if (showFooter)
        return;
    mainLabel->setText(text);
    // The separator belongs to this label's text, so an empty label leaves no stray dash behind.
    progressLabel->setText(QStringLiteral(" - ") + QString::number(value) + QStringLiteral("%"));
}

void HeaderController::resetProgress(bool restoreTitle)
{
    if (showFooter)
        return;
    progressLabel->setText(QString());
    // Without restoreTitle both labels end up empty, until a later call sets a text.
    mainLabel->setText(restoreTitle ? title : QString());
}

} // namespace quenlark
