#include "extras/QRControllerBase.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenlark {

void QRControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    imageView = new QLabel(view());
    closeButton = new QPushButton(QStringLiteral("Close"), view());
    auto* layout = new QVBoxLayout(view());
    layout->addWidget(imageView);
    layout->addWidget(closeButton);
}

} // namespace quenlark
