/*
 * Creates the download view's widgets without parents once the view has loaded, then hands them to
 * that view and pins them around the vertically centred bar. The three pointers stay null until
 * viewDidLoad() has run, so a derived class has to call it before it touches them.
 */
#include "extras/DownloadControllerBase.h"

#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QProgressBar>

namespace quenlark {

void DownloadControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    setupViews();
    setupLayout();
}

void DownloadControllerBase::setupViews()
{
    titleLabel = new NSLabel(QStringLiteral("Downloading Quenlark Update"), 14, QFont::DemiBold, QColor());
    progressIndicator = new QProgressBar;
    progressIndicator->setRange(0, 100);
    progressIndicator->setValue(0);
    progressIndicator->setTextVisible(false);
    statusLabel = new NSLabel(QString(), 12, QFont::Normal, QColor());
    statusLabel->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
}

void DownloadControllerBase::setupLayout()
{
    QWidget* root = view();
    titleLabel->setParent(root);
    progressIndicator->setParent(root);
    statusLabel->setParent(root);
    pinCenterY(progressIndicator);
    pinLeft(progressIndicator, nullptr, 18);
    pinRight(progressIndicator, nullptr, -18);
    // Pins hang from the bar: the title ends 6 above it, the status line starts 6 below.
    pinBottom(titleLabel, progressIndicator, -6);
    pinLeft(titleLabel, nullptr, 18);
    pinTop(statusLabel, progressIndicator, 6);
    pinLeft(statusLabel, nullptr, 18);
    pinRight(statusLabel, nullptr, -18);
}

} // namespace quenlark
