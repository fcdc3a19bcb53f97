#include "mainwindow/FooterConrollerBase.h"

#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QWidget>

namespace quenlark {

FooterConrollerBase::FooterConrollerBase()
    : countLabel(new NSLabel), progressLabel(new NSLabel), _holder(new QWidget)
{
    countLabel->setParent(_holder);
    progressLabel->setParent(_holder);
    countLabel->setObjectName(QStringLiteral("FooterCountLabel"));
    progressLabel->setObjectName(QStringLiteral("FooterProgressLabel"));
}

FooterConrollerBase::~FooterConrollerBase()
{
    delete _holder.data();
}

void FooterConrollerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* footer = view();
    pinHeight(footer, height);
    countLabel->setParent(footer);
    progressLabel->setParent(footer);
    pinCenterY(countLabel);
    pinLeft(countLabel, nullptr, 10);
    pinCenterY(progressLabel);
    pinRight(progressLabel, nullptr, -10);
    delete _holder.data();
}

} // namespace quenlark
