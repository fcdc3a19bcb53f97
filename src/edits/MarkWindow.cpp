/*
 * Registers a factory that builds the mark-by-time dialog, and sizes and centres its window once
 * that has loaded.
 */
#include "edits/MarkWindow.h"

#include "edits/MarkController.h"

#include <QShortcut>

namespace quenlark {

void MarkWindow::registerStoryboard()
{
    WindowFactory::registerWindow(QStringLiteral("MarkWindow"), QStringLiteral("MarkWindow"), [] {
        auto* controller = new MarkWindow;
        auto* window = new Window;
        // CustomizeWindowHint drops the default title-bar hints, so only the title is asked for.
        window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window->setWindowTitle(QStringLiteral("Mark by Time"));
        window->setContentViewController(new MarkController);
        controller->setWindow(window);
        return controller;
    });
}

void MarkWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    Window* w = window();
    if (!w)
        return;
    w->setContentSize(QSize(400, 291));
    w->center();
    // The window owns the shortcut as its parent, so both are deleted together.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    connect(escape, &QShortcut::activated, w, &QWidget::close);
}

} // namespace quenlark
