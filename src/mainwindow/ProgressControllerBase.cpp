/*
 * Builds the bar before there is a view to put it in, keeps it in a holder meanwhile, and pins it
 * to all four sides once the view has loaded.
 */
#include "mainwindow/ProgressControllerBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/ProgressBar.h"

#include <QWidget>

namespace quenlark {

ProgressControllerBase::ProgressControllerBase() : progressBar(new ProgressBar)
{
    _holder.hold({progressBar});
    progressBar->setObjectName(QStringLiteral("DownloadProgressBar"));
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
    // Only after the bar has its new parent: releasing deletes the holder and whatever is still
    // its child.
    _holder.release();
    appearanceChanged();
}

void ProgressControllerBase::appearanceChanged()
{
    progressBar->barColor = Colors::pick(Colors::progressBarLight(), Colors::progressBarDark());
    progressBar->trackColor = Colors::pick(Colors::progressTrackLight(), Colors::progressTrackDark());
    progressBar->update();
}

} // namespace quenlark
