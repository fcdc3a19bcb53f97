/*
 * Writes a SQLite database of made-up categories, channels and videos, and reports what it holds.
 * generateDatabase() first plans the tree and the number of videos per channel in memory, then
 * inserts the rows in one transaction and builds the indexes last. Words supplies the texts,
 * makeId() and makeUuid() the keys. One random generator, seeded from the shape, feeds all draws,
 * so adding, dropping or reordering a draw changes the rows that come after it.
 */
#include "DataGenerator.h"

#include <common/Identifier.h>
#include <data/Database.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>
#include <data/sqlite/Transaction.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <numeric>
#include <cctype>
#include <random>
#include <vector>

namespace {

// A vocabulary of 3000 invented words, one to three syllables each. It keeps a reference to the
// caller's generator, which must outlive it, and text() goes on drawing from that same sequence.
class Words {
public:
    explicit Words(std::mt19937& random) : _random(random)
    {
        static const char* const syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "ze", "bra", "cho", "dri", "fen",
                                                "gal", "hor", "jun", "kel", "mar", "nor", "pel", "qua", "ris", "sel", "tor",
                                                "und", "ver", "wil", "xan", "yor", "zen", "an", "el", "in", "on", "ur", "ast"};
        std::uniform_int_distribution<int> syllable(0, int(std::size(syllables)) - 1);
        std::uniform_int_distribution<int> length(1, 3);
        for (int i = 0; i < 3000; ++i) {
            QByteArray word;
            for (int n = length(random); n > 0; --n)
                word += syllables[syllable(random)];
            _words.push_back(word);
        }
    }

    // The index is not checked: it must lie between 0 and 2999.
    const QByteArray& word(int index) const { return _words[size_t(index)]; }

    // Joins `minimum` to `maximum` words, both included. Only text separated by spaces gets a
    // capital first letter; tags, which use another separator, stay in lower case.
    QByteArray text(int minimum, int maximum, char separator = ' ')
    {
        std::uniform_int_distribution<int> count(minimum, maximum);
        std::uniform_int_distribution<int> pick(0, int(_words.size()) - 1);
        QByteArray result;
        for (int n = count(_random); n > 0; --n) {
            if (!result.isEmpty())
                result += separator;
            result += _words[size_t(pick(_random))];
        }
        if (!result.isEmpty() && separator == ' ')
            result[0] = char(std::toupper(static_cast<unsigned char>(result[0])));
        return result;
    }

private:
    std::mt19937& _random;
    std::vector<QByteArray> _words;
};

// YouTube-like ids: base64url digits in ASCII order, rising with `serial`, so rows written in
// serial order append to every index instead of splitting pages. The low bits are scrambled so
// that neighbours do not look alike.
QByteArray makeId(const QByteArray& prefix, quint64 serial, int digits)
{
    static const char alphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    // The serial sits above 20 scrambled bits, so the order of ids follows the serial. For serial
    // 1 the value is 0x19E377, whose base 64 digits are 6, 30, 13 and 55; with 11 digits and no
    // prefix the id is "-------5TCr". The leading places keep '-', the lowest character of the
    // alphabet, which preserves the order.
    quint64 value = (serial << 20) | ((serial * 0x9E3779B97F4A7C15ull) >> 44);
    QByteArray id = prefix + QByteArray(digits, '-');
    for (int i = digits - 1; i >= 0 && value; --i) {
        id[prefix.size() + i] = alphabet[value & 63];
        value >>= 6;
    }
    return id;
}

// Random upper-case hex digits grouped 8-4-4-4-12; a dash goes in front of digits 8, 12, 16 and
// 20, counted from 0.
QByteArray makeUuid(std::mt19937& random)
{
    std::uniform_int_distribution<int> digit(0, 15);
    QByteArray id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            id += '-';
        id += "0123456789ABCDEF"[digit(random)];
    }
    return id;
}

} // namespace

GeneratedData generateDatabase(const QString& path, const DataShape& shape)
{
    GeneratedData result;
    result.path = path;
    // Closed before the files are removed, so that no connection goes on using the deleted
    // database. The log and shared memory go with it, as they belong to the old content.
    Data::Database::close();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    Data::Database::open(path);
    Data::Database::createTables();

    std::mt19937 random(shape.seed);
    Words words(random);
    const QByteArray root = Common::Identifier::empty.toUtf8();

    // Categories: 40% top level, 35% second level, the rest third level. The first one is the
    // big category, with sub-categories of its own.
    const int top = std::max(1, shape.folders * 40 / 100);
    // With 100 folders, 0 to 39 are top level, 40 to 74 second level and 75 to 99 third level.
    const int second = shape.folders * 35 / 100;
    std::vector<QByteArray> folderIds, folderParents;
    for (int i = 0; i < shape.folders; ++i) {
        folderIds.push_back(makeUuid(random));
        if (i < top) {
            folderParents.push_back(root);
        } else {
            // A third-level folder picks its parent from the second level, a second-level one from
            // the top. With 100 folders, folder 40 goes under 0 and folder 75 under 40, so the big
            // category is three levels deep.
            const bool deep = i >= top + second;
            const int from = deep ? top : 0;
            const int to = deep ? top + second : top;
            // Let the big category own the first sub-category of each level.
            const int parent = (i == top || i == top + second) ? from : std::uniform_int_distribution<int>(from, to - 1)(random);
            folderParents.push_back(folderIds[size_t(parent)]);
        }
    }
    // Marks the big category and all that lies below it. One pass forward is enough as long as
    // parents stand before their children in the list.
    std::vector<bool> inBig(folderIds.size(), false);
    if (!folderIds.empty()) {
        inBig[0] = true;
        for (size_t i = 1; i < folderIds.size(); ++i)
            for (size_t p = 0; p < i; ++p)
                if (inBig[p] && folderParents[i] == folderIds[p])
                    inBig[i] = true;
    }
    std::vector<int> bigFolders, otherFolders;
    for (int i = 0; i < int(folderIds.size()); ++i)
        (inBig[size_t(i)] ? bigFolders : otherFolders).push_back(i);

    // Channels: each holds the average number of videos give or take, in pairs that cancel out,
    // so the big category's total is exact.
    const int average = shape.channels > 0 ? shape.videos / shape.channels : 0;
    // With the default shape the average is 500000 / 2000 = 250 videos, so the first 50000 / 250 =
    // 200 channels belong to the big category. An average of 0 gives none and avoids the division.
    const int bigChannels = average > 0 ? std::min(shape.channels, shape.bigCategoryVideos / average) : 0;
    std::vector<QByteArray> channelIds, channelParents;
    std::vector<int> videoCounts(size_t(shape.channels), average);
    for (int i = 0; i < shape.channels; ++i) {
        channelIds.push_back(makeId("UC", quint64(i), 22));
        // Channels of the big category are dealt to its folders in turn. Of the others about nine
        // in ten go to a random folder outside it, and the rest stay at the top level.
        QByteArray parent = root;
        if (i < bigChannels && !bigFolders.empty())
            parent = folderIds[size_t(bigFolders[size_t(i) % bigFolders.size()])];
        else if (!otherFolders.empty() && std::uniform_int_distribution<int>(0, 9)(random) > 0)
            parent = folderIds[size_t(otherFolders[size_t(std::uniform_int_distribution<int>(0, int(otherFolders.size()) - 1)(random))])];
        channelParents.push_back(parent);
        // Each odd channel gives up to four fifths of the average to the one before it: with 250
        // that is at most 200, so counts stay between 50 and 450. A pair with one channel inside
        // the big category and one outside is left alone, as it would shift that category's total.
        if (i % 2 == 1 && (i < bigChannels) == (i - 1 < bigChannels)) {
            const int spread = std::uniform_int_distribution<int>(0, average * 4 / 5)(random);
            videoCounts[size_t(i - 1)] += spread;
            videoCounts[size_t(i)] -= spread;
        }
    }
    // The last channel takes what the integer division dropped: 1005 videos in 10 channels give
    // 100 each and 5 more here.
    videoCounts.back() += shape.videos - average * shape.channels;

    auto connection = Data::Database::connection();
    // No journal, no syncs and the whole file in memory while it is written: a benchmark file
    // that breaks half-way is simply made again.
    connection->execute("PRAGMA journal_mode = OFF; PRAGMA cache_size = -1048576; PRAGMA synchronous = OFF;");
    {
        Data::Sqlite::Transaction transaction(*connection);
        auto folder = connection->prepare("INSERT INTO folders (id, parent, title, removed) VALUES (?1, ?2, ?3, 0)");
        for (size_t i = 0; i < folderIds.size(); ++i) {
            folder.bind(1, folderIds[i]).bind(2, folderParents[i]).bind(3, words.text(1, 3));
            folder.run();
        }
        auto channel = connection->prepare(
            "INSERT INTO channels (id, parent, title, thumbnail, subscribed, removed) VALUES (?1, ?2, ?3, ?4, ?5, 0)");
        auto channelMetadata = connection->prepare("INSERT INTO channel_metadata (id, description) VALUES (?1, ?2)");
        const qint64 start = 1420070400; // 2015-01-01
        for (size_t i = 0; i < channelIds.size(); ++i) {
            channel.bind(1, channelIds[i]).bind(2, channelParents[i]).bind(3, words.text(1, 4));
            channel.bind(4, "https://yt3.ggpht.com/" + channelIds[i] + "=s88-c-k");
            // Up to nine years of 365 days after the start, so the latest subscription falls at
            // the end of 2023.
            channel.bind(5, start + std::uniform_int_distribution<qint64>(0, 9 * 365 * 86400)(random));
            channel.run();
            channelMetadata.bind(1, channelIds[i]).bind(2, words.text(10, 60));
            channelMetadata.run();
        }

        // Written in the table's own order (channel, then date), which is several times faster
        // than the mixed order of real downloads and gives the same rows.
        struct Planned {
            qint64 published;
            int channel;
        };
        std::vector<Planned> planned;
        planned.reserve(size_t(shape.videos));
        const qint64 newest = 1735689600; // 2025-01-01
        std::uniform_int_distribution<qint64> age(0, 5 * 365 * 86400);
        // Plans one entry per video, dated at most five years of 365 days before `newest`.
        for (size_t c = 0; c < channelIds.size(); ++c)
            for (int n = 0; n < videoCounts[c]; ++n)
                planned.push_back(Planned{newest - age(random), int(c)});
        // Compares the id texts, not the channel numbers, to match the order in which the database
        // sorts its keys.
        std::sort(planned.begin(), planned.end(), [&](const Planned& a, const Planned& b) {
            if (a.channel != b.channel)
                return channelIds[size_t(a.channel)] < channelIds[size_t(b.channel)];
            return a.published < b.published;
        });

        // Texts are drawn from pools, so that half a million rows take seconds, not minutes.
        std::vector<QByteArray> titles, descriptions, tags, durations;
        for (int i = 0; i < 20000; ++i) {
            titles.push_back(words.text(3, 9));
            descriptions.push_back(words.text(8, 30));
            tags.push_back(words.text(3, 8, '\x1f')); // tags as the Data framework stores them
        }
        std::uniform_int_distribution<int> seconds(30, 3 * 3600);
        for (int i = 0; i < 5000; ++i) {
            const int length = seconds(random);
            const QByteArray ss = QByteArray::number(length % 60).rightJustified(2, '0');
            // 3725 seconds become "1:02:05" and 125 become "2:05": hours appear only from 3600 on,
            // and the first part is not padded.
            durations.push_back(length >= 3600 ? QByteArray::number(length / 3600) + ':' + QByteArray::number(length / 60 % 60).rightJustified(2, '0') + ':' + ss
                                               : QByteArray::number(length / 60) + ':' + ss);
        }
        // These ranges must match the sizes of the pools above and of the vocabulary in Words, as
        // the drawn numbers are used as indexes without a check.
        std::uniform_int_distribution<int> pool(0, 19999);
        std::uniform_int_distribution<int> durationPool(0, 4999);
        std::uniform_int_distribution<int> word(0, 2999);
        std::uniform_real_distribution<double> chance(0, 1);

        auto video = connection->prepare(
            "INSERT INTO videos (id, channel_id, title, duration, published, watched) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        auto videoMetadata = connection->prepare("INSERT INTO video_metadata (id, description, tags) VALUES (?1, ?2, ?3)");
        // A multiplier prime to the count makes a permutation of the serials.
        const quint64 count = std::max<quint64>(1, planned.size());
        // For 500000 videos the step is 2654435761 % 500000 = 435761, which shares no factor with
        // the count, so the serials run 0, 435761, 371522 and so on without a repeat. Otherwise
        // the loop raises the step until it is prime to the count. A step of 1 leaves the serials
        // in order.
        quint64 step = shape.scatteredIds ? 2654435761ull % count : 1;
        while (std::gcd(step, count) != 1)
            ++step;
        quint64 serial = 0;
        for (const Planned& entry : planned) {
            const QByteArray id = makeId({}, serial++ * step % count, 11);
            const bool unwatched = chance(random) < shape.unwatched;
            video.bind(1, id).bind(2, channelIds[size_t(entry.channel)]);
            // The extra word sets apart most videos that draw the same title from the pool.
            video.bind(3, titles[size_t(pool(random))] + ' ' + words.word(word(random)));
            video.bind(4, durations[size_t(durationPool(random))]).bind(5, entry.published).bind(6, !unwatched);
            video.run();
            videoMetadata.bind(1, id).bind(2, descriptions[size_t(pool(random))]).bind(3, tags[size_t(pool(random))]);
            videoMetadata.run();
            result.unwatched += unwatched;
            // The channels below `bigChannels` were dealt to the big category above, so the index
            // alone tells whether a video counts towards it.
            if (entry.channel < bigChannels)
                result.bigCategoryVideos += 1;
        }
        result.videos = int(serial);
        transaction.commit();
    }
    // Created once the rows are in, so that the inserts need not keep these indexes up to date.
    Data::Database::createIndexes();
    // Back to the settings every connection of the application uses; no statistics, as in a
    // user's file.
    connection->execute("PRAGMA journal_mode = WAL; PRAGMA cache_size = -16384; PRAGMA synchronous = NORMAL;");

    for (const QByteArray& id : folderIds)
        result.folders.append(QString::fromUtf8(id));
    for (const QByteArray& id : channelIds)
        result.channels.append(QString::fromUtf8(id));
    // The big category is the first folder made; without folders the id stays empty.
    if (!result.folders.isEmpty())
        result.bigCategory = result.folders.first();
    return result;
}
