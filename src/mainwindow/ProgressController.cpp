/*
 * Hides and shows the download strip by changing its height constraint alone, so the constraint's
 * constant is the only record of whether the strip is showing.
 */
#include "mainwindow/ProgressController.h"

#include "shared/Settings.h"
#include "toolkit/Layout.h"
#include "toolkit/ProgressBar.h"

#include <QWidget>

namespace quenlark {

void ProgressController::reset(::Services::ServiceType type)
{
    progressBar->progressValue = 0;
    progressBar->update();
    // Other services only reset the bar and leave the strip as it was.
    if (type == ::Services::ServiceType::subscription && showProgress && showFooter)
        setShown(true);
}

void ProgressController::setShown(bool shown)
{
    if (Constraint* height = constraint(view(), ConstraintKind::height))
        height->setConstant(shown ? shownHeight : 0);
}

bool ProgressController::isShown()
{
    // A strip whose view never loaded is not on screen.
    const Constraint* height = isViewLoaded() ? constraint(view(), ConstraintKind::height) : nullptr;
    return height && height->constant() > 0;
}

} // namespace quenlark
