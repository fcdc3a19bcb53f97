#include "mainwindow/HeaderControllerBase.h"

#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QWidget>

namespace quenlark {

HeaderControllerBase::HeaderControllerBase()
    : mainLabel(new NSLabel), progressLabel(new NSLabel), _holder(new QWidget)
{
    mainLabel->setParent(_holder);
    progressLabel->setParent(_holder);
    mainLabel->setObjectName(QStringLiteral("HeaderMainLabel"));
    progressLabel->setObjectName(QStringLiteral("HeaderProgressLabel"));
    mainLabel->setText(title);
}

HeaderControllerBase::~HeaderControllerBase()
{
    delete _holder.data();
}

void HeaderControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* header = view();
    pinHeight(header, height);
    mainLabel->setParent(header);
    progressLabel->setParent(header);
    pinCenterY(mainLabel);
    pinCenterX(mainLabel);
    pinCenterY(progressLabel);
    pinLeft(progressLabel, mainLabel);
    delete _holder.data();
}

} // namespace quenlark
