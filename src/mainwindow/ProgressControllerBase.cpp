#include "mainwindow/ProgressControllerBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/ProgressBar.h"

#include <QWidget>

namespace quenlark {

ProgressControllerBase::ProgressControllerBase() : progressBar(new ProgressBar), _holder(new QWidget)
{
    progressBar->setParent(_holder);
    progressBar->setObjectName(QStringLiteral("DownloadProgressBar"));
}

ProgressControllerBase::~ProgressControllerBase()
{
    delete _holder.data();
}

void ProgressControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* strip = view();
    progressBar->setParent(strip);
    pinTop(progressBar);
    pinBottom(progressBar);
    pinLeft(progressBar);
    pinRight(progressBar);
    delete _holder.data();
    appearanceChanged();
}

void ProgressControllerBase::appearanceChanged()
{
    progressBar->barColor = Colors::pick(Colors::progressBarLight(), Colors::progressBarDark());
    progressBar->trackColor = Colors::pick(Colors::progressTrackLight(), Colors::progressTrackDark());
    progressBar->update();
}

} // namespace quenlark
