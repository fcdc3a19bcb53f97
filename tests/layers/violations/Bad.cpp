// A file that breaks every layer rule, so the checks are seen to catch it.
#include "core/Settings.h"
#include <QWidget>
#include <QtWidgets/QLabel>
#include <data/Database.h>
