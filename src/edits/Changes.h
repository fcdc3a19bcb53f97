#pragma once

#include <QList>
#include <memory>

namespace quenlark {

class Change;

// The one undo history, newest last, in memory only.
class Changes {
public:
    QList<std::shared_ptr<Change>> undos;
    QList<std::shared_ptr<Change>> redos;
};

} // namespace quenlark
