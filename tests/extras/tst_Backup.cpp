/*
 * Checks that a subscriptions backup survives the trip between JSON bytes and the Backup value,
 * and that malformed input is refused. Two templates build a valid document, and each refusal case
 * spoils one thing in it, so a refusal can be put down to that change. The data functions list
 * inputs with the expected outcome and the test functions of the same name run once per row. The
 * encoder is held to exact bytes, then its output is fed back to the decoder.
 */
#include <QtTest>

#include "extras/Backup.h"

#include <common/Exception.h>

using namespace quenlark;

namespace {

// A well-formed document whose parts the cases replace: "@records" stands for the records and
// "@record" for a record's members after "id".
const QByteArray documentTemplate = R"({"title":"Quenlark - Subscriptions Backup","url":"https:\/\/quenlark.app",)"
                                    R"("version":"1.0","date":750000000.25,"records":@records})";
// The placeholder stands after "id" and "parent", so a case can't drop or change those two through
// it; such cases write the whole record out instead.
const QByteArray recordTemplate = R"({"id":"f1","parent":"root",@record})";

// With no argument this gives a document holding one folder record, f1, which the decoder must
// accept. Refusal cases start from it.
QByteArray document(const QByteArray& records = "[" + QByteArray(recordTemplate).replace("@record", R"("type":"folder")") + "]")
{
    // The template is const and replace() edits in place, so a copy is made first.
    return QByteArray(documentTemplate).replace("@records", records);
}

// Wraps the given members in a record with a valid id and parent. The record is completed before
// it goes into the document, so its "@record" is never mixed up with the "@records" of the outer
// template.
QByteArray withRecord(const QByteArray& members)
{
    return document("[" + QByteArray(recordTemplate).replace("@record", members) + "]");
}

} // namespace

class tst_Backup : public QObject {
    Q_OBJECT

private slots:
    // The accepted rows mark how lenient the decoder must be: unknown members, another version and
    // a null title or removed all pass. The refused rows mark where it must stop.
    void decodeDocuments_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("well formed") << document() << true;
        QTest::newRow("no records") << document("[]") << true;
        QTest::newRow("whole-number date") << QByteArray(document()).replace("750000000.25", "750000000") << true;
        QTest::newRow("another version") << QByteArray(document()).replace("\"1.0\"", "\"2.0\"") << true;
        // The text {"title" occurs just once, at the very start, because the default record has no
        // title. The new member therefore lands at the top level.
        QTest::newRow("extra top-level member") << QByteArray(document()).replace("{\"title\"", "{\"app\":[1,{}],\"title\"") << true;
        QTest::newRow("extra record member") << withRecord(R"("type":"channel","colour":"red")") << true;
        QTest::newRow("null title and removed") << withRecord(R"("type":"folder","title":null,"removed":null)") << true;

        // Each required member yields three refused rows from one object: first removed, then put
        // back with a wrong type, then null. For example "url" gives "without url", "url of the
        // wrong type" with 7, and "url null".
        for (const char* member : {"title", "url", "version", "date", "records"}) {
            QJsonObject object = QJsonDocument::fromJson(document()).object();
            object.remove(QLatin1String(member));
            QTest::addRow("without %s", member) << QJsonDocument(object).toJson() << false;
            // The number 7 would be a valid date, so the date gets a string of digits instead.
            // Comparing against a QByteArray compares the characters; two plain char pointers
            // would compare addresses.
            object.insert(QLatin1String(member), member == QByteArray("date") ? QJsonValue(QStringLiteral("750000000")) : QJsonValue(7));
            QTest::addRow("%s of the wrong type", member) << QJsonDocument(object).toJson() << false;
            object.insert(QLatin1String(member), QJsonValue::Null);
            QTest::addRow("%s null", member) << QJsonDocument(object).toJson() << false;
        }
        QTest::newRow("record without id") << document(R"([{"parent":"root","type":"folder"}])") << false;
        QTest::newRow("record without parent") << document(R"([{"id":"f1","type":"folder"}])") << false;
        QTest::newRow("record without type") << withRecord(R"("title":"A")") << false;
        QTest::newRow("record id a number") << document(R"([{"id":1,"parent":"root","type":"folder"}])") << false;
        QTest::newRow("record parent null") << document(R"([{"id":"f1","parent":null,"type":"folder"}])") << false;
        QTest::newRow("title a number") << withRecord(R"("type":"folder","title":5)") << false;
        QTest::newRow("removed a string") << withRecord(R"("type":"channel","removed":"true")") << false;
        QTest::newRow("type Folder") << withRecord(R"("type":"Folder")") << false;
        QTest::newRow("type category") << withRecord(R"("type":"category")") << false;
        // The first record is valid, so one bad entry must be enough to refuse the whole file.
        QTest::newRow("record not an object") << document(R"([{"id":"f1","parent":"root","type":"folder"},"f2"])") << false;
        QTest::newRow("records an object") << document(R"({"id":"f1"})") << false;
        QTest::newRow("top level an array") << QByteArray("[") + document() + "]" << false;
        QTest::newRow("not JSON") << QByteArray("title: Quenlark backup\n") << false;
        // The first 60 bytes end inside the url string, right after https:\/\/, so the JSON itself
        // is broken.
        QTest::newRow("cut short") << document().left(60) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    // A refusal must arrive as a Common::Exception whose message opens with the fixed phrase,
    // whatever the cause, empty input included. Another exception type isn't caught here and fails
    // the test.
    void decodeDocuments()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, accepted);
        // Stays false when decode() throws, so a single comparison at the end covers both
        // outcomes.
        bool decoded = false;
        try {
            decode(data);
            decoded = true;
        } catch (const Common::Exception& error) {
            QVERIFY2(error.message().startsWith(QLatin1String("The file is not a backup")), qPrintable(error.message()));
        }
        QCOMPARE(decoded, accepted);
    }

    // The records list their members in different orders, which must not matter. A null title and
    // an absent one both become nullopt, and an absent removed stays distinct from false.
    void decodeValues()
    {
        const Backup backup = decode(document(
            R"([{"title":"A\/B","id":"f1","parent":"r","removed":false,"type":"folder"},)"
            R"({"id":"c1","parent":"f1","removed":true,"type":"channel"},{"type":"channel","parent":"r","id":"c2","title":null}])"));
        QCOMPARE(backup.version, QStringLiteral("1.0"));
        QCOMPARE(backup.date, 750000000.25);
        // The date counts seconds from the start of 2001 in UTC. 750000000 seconds are 8680 days
        // and 48000 seconds, which gives 7 October 2024 at 13:20, and .25 becomes 250 ms.
        QCOMPARE(backup.dateTime(), QDateTime(QDate(2024, 10, 7), QTime(13, 20, 0, 250), Qt::UTC));
        const QList<BackupRecord> expected{{QStringLiteral("A/B"), "f1", "r", false, BackupType::folder},
                                           {std::nullopt, "c1", "f1", true, BackupType::channel},
                                           {std::nullopt, "c2", "r", std::nullopt, BackupType::channel}};
        QCOMPARE(backup.records, expected);
    }

    // The bytes other installations write and expect.
    void encodeBytes()
    {
        Backup backup;
        backup.version = QStringLiteral("1.0");
        backup.date = 750000000.125;
        // The title gathers the characters that need care: slash, quote, backslash and newline are
        // escaped, while the é goes out as its two raw UTF-8 bytes. The last record has neither
        // title nor removed, and both must be left out and not written as null.
        backup.records = {{QStringLiteral("Rock/Pop \"live\" \\ Café\n"), "f1", "root", false, BackupType::folder},
                          {std::nullopt, "c1", "f1", false, BackupType::channel},
                          {std::nullopt, "c2", "root", std::nullopt, BackupType::channel}};
        const QByteArray expected = "{\"title\":\"Quenlark - Subscriptions Backup\",\"url\":\"https:\\/\\/quenlark.app\","
                                    "\"version\":\"1.0\",\"date\":750000000.125,\"records\":["
                                    "{\"title\":\"Rock\\/Pop \\\"live\\\" \\\\ Caf\xc3\xa9\\n\",\"id\":\"f1\",\"parent\":\"root\","
                                    "\"removed\":false,\"type\":\"folder\"},"
                                    "{\"id\":\"c1\",\"parent\":\"f1\",\"removed\":false,\"type\":\"channel\"},"
                                    "{\"id\":\"c2\",\"parent\":\"root\",\"type\":\"channel\"}]}";
        // Compared byte for byte, so member order, the lack of spaces and the escaped slashes are
        // all part of the format.
        QCOMPARE(encode(backup), expected);
        QCOMPARE(decode(expected), backup);
    }

    // Any moment reads back as the same double.
    void dateRoundTrip_data()
    {
        QTest::addColumn<double>("date");
        QTest::newRow("whole") << 700000000.0;
        QTest::newRow("fraction") << 738412345.678901;
        // The sum is not exactly 0.3 but 0.30000000000000004, so it takes 17 significant digits to
        // write it without loss.
        QTest::newRow("tiny fraction") << 0.1 + 0.2;
        // Dates before the 2001 starting point are negative; this one is 365 days and half a
        // second earlier.
        QTest::newRow("before 2001") << -31536000.5;
    }
    void dateRoundTrip()
    {
        QFETCH(double, date);
        Backup backup;
        backup.version = QStringLiteral("1.0");
        backup.date = date;
        QCOMPARE(decode(encode(backup)).date, date);
    }
};

QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_Backup.moc"
