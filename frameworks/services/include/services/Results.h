#pragma once

#include <data/Records.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Services {

// One problem met during a run; the three strings of a Common::Exception.
struct ServiceError {
    QString message;
    QString file;
    QString function;

    bool operator==(const ServiceError&) const = default;
};

// Filled by a SubscriptionService before it reports finished; left empty by a cancelled run.
struct SubscriptionResult {
    QList<ServiceError> errors;
    QList<Data::Channel> channels; // newly subscribed
    QList<Data::ChannelMetadata> channelMetadata;
    QStringList removed; // no longer subscribed; only after a complete, error-free listing
};

// Filled by a VideoService before it reports finished; left empty by a cancelled run.
struct VideoResult {
    QList<ServiceError> errors;
    QList<Data::Video> videos;
    QList<Data::VideoMetadata> videoMetadata;
    QHash<QString, int> idCount; // channel id -> number of its new videos
};

} // namespace Services
