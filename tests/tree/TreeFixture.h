#pragma once

// A user's database for the tree tests and the harness: a few nested categories with channels,
// unwatched videos, descriptions, one archived channel and category; the services the tree
// resolves; and a counter of the statements the main thread runs.

#include "support/TempProfile.h"

#include <data/Records.h>

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace Data {
namespace Sqlite {
class Connection;
}
} // namespace Data

class LoopbackServer;

namespace tree_test {

// The fixture's ids.
namespace ids {
inline const QString music = QStringLiteral("f-music");
inline const QString jazz = QStringLiteral("f-jazz");
inline const QString news = QStringLiteral("f-news");
inline const QString science = QStringLiteral("f-science");
inline const QString gone = QStringLiteral("f-gone"); // archived
inline const QString blue = QStringLiteral("c-blue");   // in jazz
inline const QString rock = QStringLiteral("c-rock");   // in music
inline const QString piano = QStringLiteral("c-piano"); // in music
inline const QString daily = QStringLiteral("c-daily"); // in news
inline const QString world = QStringLiteral("c-world"); // in news
inline const QString space = QStringLiteral("c-space"); // in science
inline const QString cook = QStringLiteral("c-cook");   // at the root
inline const QString garden = QStringLiteral("c-garden"); // at the root
inline const QString old = QStringLiteral("c-old");     // archived, at the root
} // namespace ids

struct FixtureChannel {
    Data::Channel channel;
    int unwatched = 0;
    QString description;
    QColor color; // of its generated thumbnail
};

// The channels of the fixture, thumbnails addressed under `thumbnailBase` ("<base>/<id>.png")
// when one is given.
QList<FixtureChannel> fixtureChannels(const QString& thumbnailBase = {});
QList<Data::Folder> fixtureFolders();

// The fixture's channel thumbnails served by the loopback server, under its base, and the
// thumbnail cache allowed to fetch from it.
void serveThumbnails(LoopbackServer& server);

// A small PNG of one colour with a letter, as a thumbnail server answers it.
QByteArray thumbnailImage(const QColor& color, const QString& letter = {});

// A fresh profile with the user's database open and filled, the in-memory tree built, the
// services of the tree registered and the tree's shared state reset. Closes it at the end.
class TreeProfile {
public:
    explicit TreeProfile(const QString& thumbnailBase = {}, bool fill = true);
    ~TreeProfile();
    TreeProfile(const TreeProfile&) = delete;
    TreeProfile& operator=(const TreeProfile&) = delete;

    TempProfile profile;
};

// Resets the tree's process-wide state (selection lists, focus, cut list).
void resetTreeState();

// Counts the statements run on the calling thread's database connection while it lives.
class StatementCounter {
public:
    StatementCounter();
    ~StatementCounter();
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int count() const { return int(statements.size()); }
    void clear() { statements.clear(); }
    QStringList statements;

private:
    std::shared_ptr<Data::Sqlite::Connection> _connection;
};

} // namespace tree_test
