#include "mainwindow/HeaderController.h"

#include "shared/Settings.h"
#include "toolkit/NSLabel.h"

namespace quenlark {

void HeaderController::showProgress(const QString& text, int value)
{
    if (showFooter)
        return;
    mainLabel->setText(text);
    progressLabel->setText(QStringLiteral(" - ") + QString::number(value) + QStringLiteral("%"));
}

void HeaderController::resetProgress(bool restoreTitle)
{
    if (showFooter)
        return;
    progressLabel->setText(QString());
    mainLabel->setText(restoreTitle ? title : QString());
}

} // namespace quenlark
