#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace Data {

// A category of the subscription tree. `parent` is the root id (Common::Identifier::empty) at
// the top level; `removed` is the archived flag.
struct Folder {
    QString id;
    QString parent;
    QString title;
    bool removed = false;

    bool operator==(const Folder&) const = default;
};

// A subscribed channel. `parent` is the category that holds it, as stored.
struct Channel {
    QString id;
    QString parent;
    QString title;
    std::optional<QString> thumbnail;
    std::optional<QDateTime> subscribed;
    bool removed = false;

    bool operator==(const Channel&) const = default;
};

struct Video {
    QString id;
    QString channelId;
    QString title;
    QString duration; // shown as stored, e.g. "12:04"
    QDateTime published;
    bool watched = false;

    bool operator==(const Video&) const = default;
};

struct ChannelMetadata {
    QString id; // the channel's id
    QString description;

    bool operator==(const ChannelMetadata&) const = default;
};

struct VideoMetadata {
    QString id; // the video's id
    QString description;
    QStringList tags;

    bool operator==(const VideoMetadata&) const = default;
};

// The raw codes the stores take. Plain ints cross the interface; these name them.
struct Sort {
    enum : int { none = 0, title = 1, date = 2 };
};
struct State {
    enum : int { all = 0, archived = 1, active = 2 };
};
struct VideoFilter {
    enum : int { all = 0, unwatched = 2 };
};
struct SchemaFilter {
    enum : int { all = 0, channels = 1, folders = 2 };
};
using VideoSort = Sort;

} // namespace Data

// Made of Qt's relocatable values only, so lists of them grow by moving memory.
Q_DECLARE_TYPEINFO(Data::Folder, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Data::Channel, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Data::Video, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Data::ChannelMetadata, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Data::VideoMetadata, Q_RELOCATABLE_TYPE);
