/*
 * Looks up the footer controller and, if one resolves, has it update its options.
 */
#include "settings/FooterOptions.h"

#include "mainwindow/FooterController.h"

#include <common/Views.h>

namespace quenlark {

void refreshFooterOptions()
{
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->updateOptions();
}

} // namespace quenlark
