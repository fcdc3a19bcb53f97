#pragma once

#include <QString>
#include <QStringView>

namespace Services::api {

// A video's length as YouTube writes it (ISO 8601: "PT15M33S", "P1DT2H3M", "P0D").
struct Duration {
    bool valid = false;
    qint64 seconds = 0;

    static Duration parse(QStringView iso);
    // As the video list shows it: "0:45", "15:33", "1:02:03", "26:03:00".
    QString text() const;
};

} // namespace Services::api
