#include "mainwindow/ToolbarController.h"

#include "core/Services.h"
#include "toolkit/ImageButton.h"
#include "toolkit/Layout.h"

#include <common/Container.h>

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace quenlark {

namespace {
void setEnabled(QAbstractButton* button, bool enabled)
{
    button->setEnabled(enabled);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(effect);
    }
    effect->setOpacity(enabled ? 1.0 : 0.5);
}
} // namespace

QAbstractButton* ToolbarController::downloadButton()
{
    view();
    return _download;
}

void ToolbarController::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto* button = new ImageButton(view());
    button->setObjectName(QStringLiteral("download"));
    button->setToolTip(QStringLiteral("Download"));
    pinCenterY(button);
    pinLeft(button, nullptr, 10);
    QObject::connect(button, &QAbstractButton::clicked, this, [] { Common::Container::resolve<Services>().start(true); });
    _download = button;
    updateButtons();
}

void ToolbarController::updateButtons()
{
    if (_download)
        setEnabled(_download, !Services::downloadInProgress);
}

} // namespace quenlark
