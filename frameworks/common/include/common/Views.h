#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace Common {

// The registry of live controllers and views. It holds weak references: an object that is
// destroyed drops out by itself. Lookups are by type (or by an interface the object implements)
// and see objects in the order they were registered. Main thread only.
class Views {
public:
    static void registerObject(QObject* object);
    static void remove(QObject* object);

    template <class T>
    static T* resolve()
    {
        for (const auto& p : live())
            if (auto* t = dynamic_cast<T*>(p.data()))
                return t;
        return nullptr;
    }

    template <class T>
    static QList<T*> get()
    {
        QList<T*> result;
        for (const auto& p : live())
            if (auto* t = dynamic_cast<T*>(p.data()))
                result.append(t);
        return result;
    }

    static qsizetype count();
    static void clear();

private:
    static const QList<QPointer<QObject>>& live();
};

} // namespace Common
