/*
 * Checks that a change type and its stored text convert into each other: a text is parsed, and a
 * valid result is turned back into the same text.
 */
#include <QtTest>

#include "shared/ChangeType.h"

using namespace quenlark;

Q_DECLARE_METATYPE(ChangeType)

class tst_Changes : public QObject {
    Q_OBJECT

private slots:
    // The raw values are the case names, in the stored order; any other text is no type.
    void rawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("index"); // -1: no type
        QTest::newRow("mark") << "mark" << 0;
        QTest::newRow("rename") << "rename" << 1;
        QTest::newRow("create") << "create" << 2;
        QTest::newRow("remove") << "remove" << 3;
        QTest::newRow("restore") << "restore" << 4;
        QTest::newRow("move") << "move" << 5;
        QTest::newRow("capitalised") << "Move" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("padded") << " mark" << -1;
    }

    void rawValues()
    {
        QFETCH(QString, raw);
        QFETCH(int, index);
        const std::optional<ChangeType> type = changeType(raw);
        // Index -1 expects an empty optional, which the return below keeps from being
        // dereferenced.
        QCOMPARE(type.has_value(), index >= 0);
        if (!type)
            return;
        QCOMPARE(int(*type), index);
        QCOMPARE(rawValue(*type), raw);
        // The second value is made from the number without parsing; equal types must hash alike.
        QCOMPARE(qHash(*type), qHash(ChangeType(index)));
    }
};

QTEST_MAIN(tst_Changes)
#include "tst_Changes.moc"
