#pragma once

#include <QString>
#include <optional>

namespace quenlark {

// The kind of an undo record. The raw value is the case's name; the order is the stored index.
enum class ChangeType { mark, rename, create, remove, restore, move };

inline constexpr int changeTypeCount = 6;

inline QString rawValue(ChangeType type)
{
    switch (type) {
    case ChangeType::mark:
        return QStringLiteral("mark");
    case ChangeType::rename:
        return QStringLiteral("rename");
    case ChangeType::create:
        return QStringLiteral("create");
    case ChangeType::remove:
        return QStringLiteral("remove");
    case ChangeType::restore:
        return QStringLiteral("restore");
    case ChangeType::move:
        return QStringLiteral("move");
    }
    return {};
}

// The case of this raw text; nothing for any other text.
inline std::optional<ChangeType> changeType(const QString& raw)
{
    for (int i = 0; i < changeTypeCount; ++i)
        if (rawValue(ChangeType(i)) == raw)
            return ChangeType(i);
    return std::nullopt;
}

inline size_t qHash(ChangeType type, size_t seed = 0)
{
    return qHash(rawValue(type), seed);
}

} // namespace quenlark
