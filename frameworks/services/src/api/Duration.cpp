/*
 * Turns an ISO 8601 duration such as PT1H2M3S into seconds and these into text for display: 3600 +
 * 120 + 3 = 3723 becomes 1:02:03. Input that breaks the form gives a result whose valid flag is
 * not set, and text() is then empty.
 */
#include "services/api/Duration.h"

namespace Services::api {

Duration Duration::parse(QStringView iso)
{
    Duration result;
    if (iso.size() < 3 || iso.front() != u'P')
        return result;
    qint64 total = 0;
    bool inTime = false;
    bool anyField = false;
    // Each field may appear once and in ISO order; years and months have no fixed length.
    int lastRank = -1;
    // -1 means that no digit has been read since the last unit, which tells a missing number from
    // a 0.
    qint64 number = -1;
    for (qsizetype i = 1; i < iso.size(); ++i) {
        const QChar c = iso[i];
        if (c.isDigit()) {
            // Tested before the next digit is added, so a number stays below 10,000,000,010 and
            // its product with the largest unit fits in 64 bits.
            if (number > 1'000'000'000)
                return result;
            number = (number < 0 ? 0 : number * 10) + c.digitValue();
            continue;
        }
        if (c == u'T') {
            if (inTime || number >= 0)
                return result;
            inTime = true;
            continue;
        }
        if (number < 0)
            return result;
        int rank = 0;
        qint64 unit = 0;
        if (!inTime && c == u'W') {
            rank = 0;
            unit = 7 * 86400;
        } else if (!inTime && c == u'D') {
            rank = 1;
            unit = 86400;
        } else if (inTime && c == u'H') {
            rank = 2;
            unit = 3600;
        } else if (inTime && c == u'M') {
            rank = 3;
            unit = 60;
        } else if (inTime && c == u'S') {
            rank = 4;
            unit = 1;
        } else {
            return result;
        }
        if (rank <= lastRank)
            return result;
        lastRank = rank;
        total += number * unit;
        number = -1;
        anyField = true;
    }
    // Refuses a number left without a unit, as in PT5, and a T with no time field after it, as in
    // P1DT.
    if (number >= 0 || !anyField || (inTime && lastRank < 2))
        return result;
    result.valid = true;
    result.seconds = total;
    return result;
}

QString Duration::text() const
{
    if (!valid)
        return {};
    // Days go into the hours: P1DT2H is 93600 s and reads 26:00:00.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace Services::api
