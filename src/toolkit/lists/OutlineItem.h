#pragma once

#include <QHashFunctions>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>

namespace quenlark {

// The opaque item of an outline row, handed out by the outline's data source and given back to
// it unchanged. It holds one value of any copyable type with an operator==; two items are equal
// when they hold the same type and the values compare equal. A std::shared_ptr<T> is compared
// and hashed by the object it points to, so shared objects that are equal by their own rule
// (a node equal by id) are equal items. Hashing uses qHash (or std::hash) of the value where
// one exists. The null item stands for "no item": the outline's top level.
class OutlineItem {
public:
    OutlineItem() = default;

    template <class T>
        requires(!std::same_as<std::decay_t<T>, OutlineItem>)
    OutlineItem(T&& value) // NOLINT: implicit on purpose, items are made in return statements
        : _holder(std::make_shared<Holder<std::decay_t<T>>>(std::forward<T>(value)))
    {
    }

    bool isNull() const { return !_holder; }
    explicit operator bool() const { return bool(_holder); }

    template <class T>
    bool is() const
    {
        return _holder && _holder->type() == typeid(T);
    }

    // The held value, or nullptr when the item holds no T.
    template <class T>
    const T* get() const
    {
        if (!is<T>())
            return nullptr;
        return &static_cast<const Holder<T>*>(_holder.get())->value;
    }

    // A copy of the held value, or nothing when the item holds no T.
    template <class T>
    std::optional<T> value() const
    {
        if (const T* v = get<T>())
            return *v;
        return std::nullopt;
    }

    bool operator==(const OutlineItem& other) const
    {
        if (_holder == other._holder)
            return true;
        if (!_holder || !other._holder)
            return false;
        return _holder->type() == other._holder->type() && _holder->equals(*other._holder);
    }

    size_t hash() const { return _holder ? _holder->hash() : 0; }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual const std::type_info& type() const = 0;
        virtual bool equals(const HolderBase& other) const = 0;
        virtual size_t hash() const = 0;
    };

    template <class T>
    struct IsSharedPtr : std::false_type { };
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { };

    template <class T>
    static bool equalValues(const T& a, const T& b)
    {
        if constexpr (IsSharedPtr<T>::value) {
            if (a == b)
                return true;
            if (!a || !b)
                return false;
            return *a == *b;
        } else {
            return a == b;
        }
    }

    template <class T>
    static size_t hashValue(const T& v)
    {
        if constexpr (IsSharedPtr<T>::value) {
            return v ? hashValue(*v) : 0;
        } else if constexpr (requires { qHash(v, size_t(0)); }) {
            return size_t(qHash(v, size_t(0)));
        } else if constexpr (requires { std::hash<T>{}(v); }) {
            return std::hash<T>{}(v);
        } else {
            return 0; // no hash: lookups of such items fall back to comparing in one bucket
        }
    }

    template <class T>
    struct Holder final : HolderBase {
        template <class U>
        explicit Holder(U&& v) : value(std::forward<U>(v)) { }
        const std::type_info& type() const override { return typeid(T); }
        bool equals(const HolderBase& other) const override
        {
            return equalValues(value, static_cast<const Holder<T>&>(other).value);
        }
        size_t hash() const override { return hashValue(value); }
        T value;
    };

    std::shared_ptr<const HolderBase> _holder;
};

inline size_t qHash(const OutlineItem& item, size_t seed = 0)
{
    return item.hash() ^ seed;
}

} // namespace quenlark
