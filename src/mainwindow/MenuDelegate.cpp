/*
 * Narrows a width kept between openings: the first menu gets 174.999.
 */
#include "mainwindow/MenuDelegate.h"

namespace quenlark {

void MenuDelegate::menuWillOpen(Menu* menu)
{
    width -= 0.001;
    menu->setMinimumWidthF(width);
}

} // namespace quenlark
