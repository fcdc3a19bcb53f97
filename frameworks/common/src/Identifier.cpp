/*
 * Makes a random UUID in upper case, without braces.
 */
#include "common/Identifier.h"

#include <QUuid>

namespace Common {

QString Identifier::make()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace Common
