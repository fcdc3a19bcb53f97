// A real mouse drag of two channels from the channel list onto a category of the category
// outline. It needs a display: CTest runs it under a virtual X server (xvfb-run,
// QT_QPA_PLATFORM=xcb); without one it skips.

#include <QtTest>

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "shared/Changes.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "shared/TreeState.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Data.h>

using namespace quenlark;
using namespace tree_test;

class tst_NodeDrag : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TempProfile::isolateProcess(); }
    void twoChannelsOntoACategory();
};

void tst_NodeDrag::twoChannelsOntoACategory()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a display: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    TreeProfile tree;
    Layout shown{WindowLayout::triple, {640, 480}};
    PlainOutlineView* list = shown.channelOutline();
    PlainOutlineView* folders = shown.folderOutline();
    QCOMPARE(rowIds(list), (QStringList{ids::cook, ids::garden}));
    list->selectRowIndexes({0, 1}, false);
    const int science = rowOf(folders, ids::science);
    QVERIFY(science > 0);

    const QPoint start = list->viewport()->mapTo(shown.window.get(), list->rectOfRow(1).center());
    const QPoint onScience = folders->viewport()->mapTo(shown.window.get(), folders->rectOfRow(science).center());
    QVERIFY(drag(shown.window.get(), start, onScience));

    // Both moved through the category outline's move action, in the database and in memory.
    auto& repository = Common::Container::resolve<Data::Repository>();
    auto& schema = Common::Container::resolve<Data::Schema>();
    QTRY_COMPARE(repository.channels.get(ids::cook)->parent, ids::science);
    QCOMPARE(repository.channels.get(ids::garden)->parent, ids::science);
    QCOMPARE(schema.parent(ids::cook), std::optional<QString>(ids::science));
    QCOMPARE(schema.parent(ids::garden), std::optional<QString>(ids::science));
    QCOMPARE(schema.videoCount(ids::science), 4 + 7);
    auto& changes = Common::Container::resolve<Changes>();
    QCOMPARE(changes.undos.size(), 1);
    auto move = std::dynamic_pointer_cast<MoveChange>(changes.undos.first());
    QVERIFY(move);
    QCOMPARE(move->moves.size(), 2);
    // They left the root's channels in the list.
    QCOMPARE(rowIds(list), QStringList());
}

QTEST_MAIN(tst_NodeDrag)
#include "tst_NodeDrag.moc"
