#pragma once

#include <QString>

namespace Common {

struct Identifier {
    // The id of the tree's root. Never the empty string, which callers use for "nothing loaded".
    static inline const QString empty = QStringLiteral("00000000-0000-0000-0000-000000000000");

    // A new random id for a category.
    static QString make();
};

} // namespace Common
