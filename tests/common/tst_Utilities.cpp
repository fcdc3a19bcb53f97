/*
 * Exercises the small helpers of the common library: YouTube addresses, site links, the grouping
 * map, text and list helpers, and attachments. Where a slot has a partner ending in _data, that
 * one fills a table and Qt Test runs the slot once for each row, fetching the columns by name.
 * Tests that touch settings or files create a TempProfile first and work inside it while it lives.
 */
#include <QtTest>

#include "support/TempProfile.h"

#include <common/Attachment.h>
#include <common/Collection.h>
#include <common/Links.h>
#include <common/MapList.h>
#include <common/Store.h>
#include <common/StringBuilder.h>
#include <common/YouTube.h>

#include <QTcpSocket>
#include <optional>

namespace {

// Equal by id only and not hashable, like the tree's nodes.
struct Node {
    QString id;
    QString title;
    // The title is ignored, so a node renamed after it was used as a key still finds its group.
    bool operator==(const Node& other) const { return id == other.id; }
};

// Stored under two names by attachmentFromFile(), which expects image/png for both.
const QByteArray pngBytes = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Returns the path so that a call can initialise a variable, or an empty string if the file cannot
// be opened. The QFile closes on return, so the bytes are flushed before the caller reads the path
// back.
QString write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

} // namespace

class tst_Utilities : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void videoIdFromAddress_data();
    void videoIdFromAddress();
    void addressesCarryIdsIntact_data();
    void addressesCarryIdsIntact();
    void paramsDecodeQueryItems();

    void linksFollowTheBaseAddress();
    void profileKeepsTheMakersSiteOffline();

    void mapListGroupsInInsertionOrder();
    void mapListWithOptionalKeysComparedByEquality();

    void appendLineAndBuilder();
    void hasAnyCharacter_data();
    void hasAnyCharacter();
    void containsAny_data();
    void containsAny();
    void safeIndex();

    void attachmentFromFile();
    void attachmentOfUnreadableFile();
};

void tst_Utilities::videoIdFromAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("id"); // empty: none
    // Eleven characters, the length each accepted row has; the short and long rows below have ten
    // and twelve.
    const QString id = "dQw4w9WgXcQ";
    QTest::newRow("watch") << "https://www.youtube.com/watch?v=" + id << id;
    // Here v is neither the first nor the last parameter, so cutting the text at a fixed place
    // would not find the id.
    QTest::newRow("watch among params") << "https://www.youtube.com/watch?list=PL1&v=" + id + "&t=42s" << id;
    QTest::newRow("mobile") << "https://m.youtube.com/watch?v=" + id << id;
    QTest::newRow("no www, http") << "http://youtube.com/watch?v=" + id << id;
    QTest::newRow("short link") << "https://youtu.be/" + id + "?t=3" << id;
    QTest::newRow("embed") << "https://www.youtube.com/embed/" + id << id;
    QTest::newRow("nocookie embed") << "https://www.youtube-nocookie.com/embed/" + id << id;
    QTest::newRow("shorts") << "https://www.youtube.com/shorts/" + id << id;
    QTest::newRow("live") << "https://www.youtube.com/live/" + id + "?feature=share" << id;
    // Both punctuation characters an id may hold, in an id of the usual eleven characters.
    QTest::newRow("id with - and _") << "https://youtu.be/a-b_c-d_e-f" << "a-b_c-d_e-f";
    QTest::newRow("channel page") << "https://www.youtube.com/channel/UCabcdefghijklmnopqrstuv" << "";
    QTest::newRow("home page") << "https://www.youtube.com/" << "";
    QTest::newRow("results page") << "https://www.youtube.com/results?search_query=x" << "";
    QTest::newRow("watch without v") << "https://www.youtube.com/watch?list=PL1" << "";
    QTest::newRow("id too short") << "https://www.youtube.com/watch?v=dQw4w9WgXc" << "";
    QTest::newRow("id too long") << "https://www.youtube.com/watch?v=dQw4w9WgXcQQ" << "";
    // Still eleven characters long, so the length passes and the dot alone must cause the
    // rejection.
    QTest::newRow("id with bad character") << "https://www.youtube.com/watch?v=dQw4w9W.XcQ" << "";
    // The id must end the path; a valid id followed by another segment does not count.
    QTest::newRow("id then a path") << "https://www.youtube.com/embed/" + id + "/extra" << "";
    QTest::newRow("other host") << "https://example.com/watch?v=" + id << "";
    // The host begins with youtube.com but belongs to example.com, so matching a prefix or a
    // substring of the host would wrongly accept it.
    QTest::newRow("lookalike host") << "https://youtube.com.example.com/watch?v=" + id << "";
    // Host, path and id are all valid here; the scheme alone rules it out.
    QTest::newRow("other scheme") << "javascript://www.youtube.com/watch?v=" + id << "";
    QTest::newRow("blank page") << "about:blank" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not an address") << "just some text" << "";
}

void tst_Utilities::videoIdFromAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, id);
    const std::optional<QString> found = Common::YouTube::videoID(address);
    // No id means an empty optional. One that holds an empty string would fail here too.
    if (id.isEmpty())
        QVERIFY2(!found, qPrintable(found.value_or(QString())));
    else
        QCOMPARE(found.value_or("<none>"), id);
}

void tst_Utilities::addressesCarryIdsIntact_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("plain") << "dQw4w9WgXcQ";
    // Each of these marks has a meaning in an address. Left unescaped, the ampersand would end v
    // at "a" and the hash would start a fragment.
    QTest::newRow("query characters") << "a&b=c#d?e+f";
    // The percent sign must itself be escaped, or a parser could take it for the start of an
    // escape sequence.
    QTest::newRow("percent and space") << "50% off x";
}

void tst_Utilities::addressesCarryIdsIntact()
{
    QFETCH(QString, id);
    const QUrl video = Common::YouTube::videoURL(id);
    QCOMPARE(video.scheme(), QString("https"));
    QCOMPARE(video.host(), QString("www.youtube.com"));
    QCOMPARE(video.path(), QString("/watch"));
    // Reading the query back must give exactly one item with the original id, which shows that
    // encoding and params() are inverse to each other.
    QCOMPARE(Common::params(video), (QMap<QString, QString>{{"v", id}}));
    // The string form is the fully encoded one, and parsing it again must lose nothing.
    QCOMPARE(Common::YouTube::videoURLString(id), video.toString(QUrl::FullyEncoded));
    QCOMPARE(QUrl(Common::YouTube::videoURLString(id)), video);

    // The optional second argument ends up as the parameter t, next to an unchanged v.
    const QUrl start = Common::YouTube::videoURL(id, "125");
    QCOMPARE(Common::params(start), (QMap<QString, QString>{{"v", id}, {"t", "125"}}));

    const QUrl channel = Common::YouTube::channelURL(id);
    QCOMPARE(channel.host(), QString("www.youtube.com"));
    // The id is part of the path here, so its question mark and hash must be escaped; otherwise
    // the next check would find a query or a fragment.
    QCOMPARE(channel.path(QUrl::FullyDecoded), "/channel/" + id);
    QVERIFY(!channel.hasQuery() && !channel.hasFragment());
}

void tst_Utilities::paramsDecodeQueryItems()
{
    // Covers a repeated key, an escaped space, a key with an empty value and a key without an
    // equals sign.
    const QUrl url("https://www.youtube.com/watch?v=abc&list=P%20L&empty=&flag&v=last");
    const auto params = Common::params(url);
    QCOMPARE(params.value("v"), QString("last"));
    QCOMPARE(params.value("list"), QString("P L"));
    // Checked with contains(), since value() gives an empty string for a missing key as well.
    QVERIFY(params.contains("empty") && params.contains("flag"));
    QVERIFY(Common::params(QUrl("https://www.youtube.com/channel/x")).isEmpty());
}

void tst_Utilities::linksFollowTheBaseAddress()
{
    TempProfile profile;
    using L = Common::Links;
    // Without the profile's loopback base: the built-in address.
    Common::Store::registerDefaults({{L::baseAddressKey, QString()}});
    // Kept as function pointers so that the same links can be called again after the base address
    // changes.
    const QList<QString (*)()> all = {&L::privacyPolicy, &L::termsOfService, &L::featureRequests, &L::reportBug,
                                      &L::guide, &L::appEvents, &L::version, &L::changelog, &L::quenlark,
                                      &L::feedback, &Common::signInGuideAddress};
    QSet<QString> distinct;
    for (auto link : all) {
        QVERIFY(link().startsWith(L::defaultBaseAddress + "/"));
        // Strict mode rejects malformed addresses that the default tolerant parser would silently
        // repair.
        QVERIFY(QUrl(link(), QUrl::StrictMode).isValid());
        distinct.insert(link());
    }
    // Two functions returning the same address would leave the set smaller than the list.
    QCOMPARE(distinct.size(), all.size());

    // A stored value takes precedence over the registered default and takes effect on the next
    // call. Its trailing slash must not be doubled: the base plus api/feedback has a single slash
    // between them.
    Common::Store::setValue(L::baseAddressKey, "http://127.0.0.1:4567/");
    for (auto link : all)
        QVERIFY2(link().startsWith("http://127.0.0.1:4567/") && !link().startsWith("http://127.0.0.1:4567//"),
                 qPrintable(link()));
    QCOMPARE(L::feedback(), QString("http://127.0.0.1:4567/api/feedback"));
    QVERIFY(Common::signInGuideAddress().endsWith("/guide.html/#signIn"));
}

// A test that opens the download window or the release notes reaches no real site: every link
// of a profile points at a loopback port that nothing listens on.
void tst_Utilities::profileKeepsTheMakersSiteOffline()
{
    TempProfile profile;
    const QUrl version(Common::Links::version());
    QCOMPARE(version.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(version.scheme(), QStringLiteral("https"));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(version.port()));
    QVERIFY(!socket.waitForConnected(3000));
    // Refused rather than timed out: the attempt was answered at once, so a test that follows such
    // a link does not hang.
    QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

void tst_Utilities::mapListGroupsInInsertionOrder()
{
    Common::MapList<QString, QString> groups;
    QVERIFY(groups.isEmpty());
    // The keys alternate, and folder-b comes first although it sorts after folder-a, so a sorted
    // map would fail the order check. The empty string is a key like any other.
    const QList<std::pair<QString, QString>> moves = {
        {"folder-b", "1"}, {"folder-a", "2"}, {"folder-b", "3"}, {"", "4"}, {"folder-a", "5"}, {"folder-b", "6"}};
    for (const auto& [key, value] : moves)
        groups.insert(key, value);
    QCOMPARE(groups.keys(), QStringList({"folder-b", "folder-a", ""}));
    QCOMPARE(groups.value("folder-b"), QStringList({"1", "3", "6"}));
    QCOMPARE(groups.value("folder-a"), QStringList({"2", "5"}));
    QCOMPARE(groups.value(""), QStringList({"4"}));
    QVERIFY(groups.value("missing").isEmpty());
    // Iteration must reach every value once: 3 + 2 + 1 gives the six moves.
    qsizetype total = 0;
    for (const auto& [key, values] : groups)
        total += values.size();
    QCOMPARE(total, moves.size());
}

void tst_Utilities::mapListWithOptionalKeysComparedByEquality()
{
    // Node offers neither an order nor a hash, so this compiles only while MapList finds its keys
    // with operator==.
    Common::MapList<std::optional<Node>, int> byParent;
    byParent.insert(Node{"p1", "Music"}, 0);
    byParent.insert(std::nullopt, 3);
    byParent.insert(Node{"p1", "renamed since"}, 2); // the same node: equal by id
    byParent.insert(Node{"p2", "News"}, 1);
    byParent.insert(std::nullopt, 5);
    // Five inserts make three groups: p1, the empty optional and p2. Empty optionals equal one
    // another and share a group.
    QCOMPARE(byParent.size(), 3);
    // The key stored first stays; a later equal key adds its value without replacing the title.
    QCOMPARE(byParent.keys().at(0)->title, QString("Music"));
    QVERIFY(!byParent.keys().at(1).has_value());
    QCOMPARE(byParent.value(Node{"p1", ""}), QList<int>({0, 2}));
    QCOMPARE(byParent.value(std::nullopt), QList<int>({3, 5}));
    QCOMPARE(byParent.value(Node{"p2", ""}), QList<int>({1}));
}

void tst_Utilities::appendLineAndBuilder()
{
    // The last argument is the number of line breaks put after the text: 1, then 2, which leaves a
    // blank line, then 0.
    QString text;
    Common::appendLine(text, "1. Cooking", 1);
    Common::appendLine(text, "https://example", 2);
    Common::appendLine(text, "tail", 0);
    QCOMPARE(text, QString("1. Cooking\nhttps://example\n\ntail"));

    QCOMPARE(Common::StringBuilder({"Title", "https://www.youtube.com/watch?v=x"}).text(),
             QString("Title\nhttps://www.youtube.com/watch?v=x"));
    QCOMPARE(QString(Common::StringBuilder({"only"})), QString("only"));
    // An empty part still takes up a line, and no break follows the last part.
    QCOMPARE(Common::StringBuilder({"", "b"}).text(), QString("\nb"));
}

void tst_Utilities::hasAnyCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("spaces") << "   " << false;
    QTest::newRow("tabs and newlines") << "\t\r\n" << false;
    // A blank outside ASCII, so comparing with ordinary spaces and tabs alone would not be enough.
    QTest::newRow("no-break space") << QString(QChar(0x00A0)) << false;
    QTest::newRow("letter") << "a" << true;
    QTest::newRow("padded") << "  News  " << true;
    QTest::newRow("punctuation") << "-" << true;
}

void tst_Utilities::hasAnyCharacter()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(Common::hasAnyCharacter(text), expected);
}

void tst_Utilities::containsAny_data()
{
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<bool>("expected");
    QStringList many;
    // Gives id0 to id999; the row that shares id999 matches only at the very end of the long list.
    for (int i = 0; i < 1000; ++i)
        many << QString("id%1").arg(i);
    QTest::newRow("both empty") << QStringList() << QStringList() << false;
    QTest::newRow("one empty") << QStringList({"a"}) << QStringList() << false;
    QTest::newRow("disjoint") << QStringList({"a", "b"}) << QStringList({"c"}) << false;
    QTest::newRow("shared") << QStringList({"a", "b"}) << QStringList({"c", "b"}) << true;
    QTest::newRow("long lists, last shared") << many << QStringList({"x", "id999"}) << true;
    QTest::newRow("long lists, none shared") << QStringList({"x", "y"}) << many << false;
}

void tst_Utilities::containsAny()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(bool, expected);
    QCOMPARE(Common::containsAny(a, b), expected);
    // The answer must not depend on which list comes first, so each row also covers the swapped
    // lengths.
    QCOMPARE(Common::containsAny(b, a), expected);
}

void tst_Utilities::safeIndex()
{
    const QStringList list = {"a", "b"};
    QCOMPARE(Common::safe(list, 0).value_or("none"), QString("a"));
    QCOMPARE(Common::safe(list, 1).value_or("none"), QString("b"));
    // Index 2 equals the size, the first one past the end.
    QVERIFY(!Common::safe(list, 2));
    QVERIFY(!Common::safe(list, -1));
    QVERIFY(!Common::safe(QStringList(), 0));
    // Points at the element inside the list, not at a copy, so it is valid only as long as the
    // list is alive and unchanged.
    QCOMPARE(Common::safePointer(list, 1), &list[1]);
    QCOMPARE(Common::safePointer(list, 2), nullptr);
}

void tst_Utilities::attachmentFromFile()
{
    TempProfile profile;
    const QString png = write(profile.root() + "/shot.png", pngBytes);
    // Named like a text file: the contents still show what it is.
    const QString disguised = write(profile.root() + "/picture", pngBytes);
    const QString gif = write(profile.root() + "/anim.gif", "GIF89a\x01\x00\x01\x00");

    const auto a = Common::Attachment::fromFile(QUrl::fromLocalFile(png));
    QVERIFY(a);
    QCOMPARE(a->name, QString("shot.png"));
    QCOMPARE(a->url, QUrl::fromLocalFile(png));
    QCOMPARE(a->mime, QString("image/png"));
    QCOMPARE(a->data, pngBytes);
    // fromString() gives a null UUID for malformed text, so this checks the format of the id.
    QVERIFY(!QUuid::fromString(a->id).isNull());
    // The id belongs to the attachment, not to the file: loading one file twice gives two ids.
    QVERIFY(a->id != Common::Attachment::fromFile(QUrl::fromLocalFile(png))->id);

    // This name has no suffix, so the type can come only from the contents.
    QCOMPARE(Common::mime(QUrl::fromLocalFile(disguised)), QString("image/png"));
    QCOMPARE(Common::mime(QUrl::fromLocalFile(gif)), QString("image/gif"));
}

void tst_Utilities::attachmentOfUnreadableFile()
{
    TempProfile profile;
    QVERIFY(!Common::Attachment::fromFile(QUrl::fromLocalFile(profile.root() + "/missing.png")));
    QVERIFY(!Common::Attachment::fromFile(QUrl::fromLocalFile(profile.root()))); // a folder
    // Not a local file, so it yields no attachment.
    QVERIFY(!Common::Attachment::fromFile(QUrl("https://example.com/a.png")));
}

// Runs with a QCoreApplication, so no display is needed; a test that creates widgets would need
// another main.
QTEST_GUILESS_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
