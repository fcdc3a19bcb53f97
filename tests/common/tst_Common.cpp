#include <QtTest>
#include "support/TempProfile.h"

class tst_Common : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { TempProfile profile; QVERIFY(true); }
};

QTEST_GUILESS_MAIN(tst_Common)
#include "tst_Common.moc"
