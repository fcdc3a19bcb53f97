#include "settings/FooterOptions.h"

#include "mainwindow/FooterController.h"

#include <common/Views.h>

#include <QMetaObject>

namespace quenlark {

// Reached by name: the option texts are a slot of the footer's own controller.
void refreshFooterOptions()
{
    if (auto* footer = Common::Views::resolve<FooterController>())
        QMetaObject::invokeMethod(footer, "updateOptions", Qt::DirectConnection);
}

} // namespace quenlark
