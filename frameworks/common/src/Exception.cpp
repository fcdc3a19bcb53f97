/*
 * Stores the message with a UTF-8 copy whose bytes back what().
 */
#include "common/Exception.h"

namespace Common {

Exception::Exception(QString message, QString file, QString function)
    : _message(std::move(message)), _file(std::move(file)), _function(std::move(function)),
      _what(_message.toUtf8())
{
}

} // namespace Common
