#pragma once

#include "tree/Node.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <concepts>

namespace quenlark {

// A controller that a search field can drive.
class Searchable {
public:
    virtual ~Searchable() = default;
    virtual void search(const QString& text) = 0;
};

// The search registry: which controller runs the searches of each target. A controller
// registers itself when its view loads; a later registration under the same target replaces
// it. Entries are weak: a controller that is destroyed simply stops being found. Main thread only.
class SearchControllers {
public:
    struct Entry {
        QPointer<QObject> object;
        Searchable* searchable = nullptr;
        Searchable* get() const { return object ? searchable : nullptr; }
    };

    static QMap<SearchTarget, Entry>& controllers();

    template <class T>
        requires std::derived_from<T, QObject> && std::derived_from<T, Searchable>
    static void set(SearchTarget target, T* controller)
    {
        if (target == SearchTarget::none)
            return;
        controllers().insert(target, Entry{QPointer<QObject>(controller), controller});
    }

    // The controller registered under the target, if it is still alive.
    static Searchable* controller(SearchTarget target);
};

} // namespace quenlark
