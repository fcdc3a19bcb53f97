#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace Common {

// The settings file behind StoreValue and StoreEnum. Defaults live in memory only: they are
// registered at launch and read back when nothing is stored, but never written. Safe from any
// thread.
class Store {
public:
    static void registerDefaults(const QVariantMap& defaults);
    static QVariant value(const QString& key);
    static void setValue(const QString& key, const QVariant& value);
    static bool isStored(const QString& key);
    static void removeValue(const QString& key);

    // The INI file in use; by default "settings.ini" in the user's config folder for Quenlark.
    static QString path();
    // Points the store at another file and forgets the registered defaults (tests).
    static void reset(const QString& path = {});
};

// One setting over one key.
template <class T>
class StoreValue {
public:
    explicit StoreValue(QString key) : _key(std::move(key)) {}

    T wrappedValue() const { return Store::value(_key).template value<T>(); }
    void setWrappedValue(const T& value) const { Store::setValue(_key, QVariant::fromValue(value)); }

    operator T() const { return wrappedValue(); }
    const StoreValue& operator=(const T& value) const
    {
        setWrappedValue(value);
        return *this;
    }
    const QString& key() const { return _key; }

private:
    QString _key;
};

// One enumeration setting, stored as the case index. A stored index outside 0..count-1 reads
// as case 0.
template <class E>
class StoreEnum {
public:
    StoreEnum(QString key, int count) : _key(std::move(key)), _count(count) {}

    E wrappedValue() const
    {
        bool ok = false;
        const int raw = Store::value(_key).toInt(&ok);
        return ok && raw >= 0 && raw < _count ? static_cast<E>(raw) : static_cast<E>(0);
    }
    void setWrappedValue(E value) const { Store::setValue(_key, static_cast<int>(value)); }

    operator E() const { return wrappedValue(); }
    const StoreEnum& operator=(E value) const
    {
        setWrappedValue(value);
        return *this;
    }
    const QString& key() const { return _key; }
    int count() const { return _count; }

private:
    QString _key;
    int _count;
};

} // namespace Common
