// A real mouse drag of a category onto another in the mixed tree, then undone and redone. It
// needs a display: CTest runs it under a virtual X server (xvfb-run, QT_QPA_PLATFORM=xcb);
// without one it skips.

#include <QtTest>

#include "EditingFixture.h"
#include "MoveCheck.h"
#include "TreeFixture.h"

#include "shared/Changes.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Data.h>

using namespace quenlark;
using namespace tree_test;
using namespace move_test;

class tst_MoveDrag : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the test function, so the process is isolated before a profile
    // is created.
    void initTestCase() { TempProfile::isolateProcess(); }
    void categoryOntoCategory();
};

void tst_MoveDrag::categoryOntoCategory()
{
    // Stands before the profile and the window are made, since QSKIP returns from the function at
    // once.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a display: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    TreeProfile tree;
    Layout shown{WindowLayout::double_, {400, 600}};
    PlainOutlineView* outline = shown.mixedOutline();
    // Music is open so that news can appear as a row under it after the drop.
    expand(outline, {ids::music, ids::science});
    const QStringList before = rowIds(outline);
    auto& repository = Common::Container::resolve<Data::Repository>();
    auto& schema = Common::Container::resolve<Data::Schema>();

    // Row rectangles are relative to the viewport while the drag takes points in the window. Both
    // points are worked out before the drag, while the rows are still in their places.
    const QPoint start = outline->viewport()->mapTo(shown.window.get(), outline->rectOfRow(rowOf(outline, ids::news)).center());
    const QPoint onMusic = outline->viewport()->mapTo(shown.window.get(), outline->rectOfRow(rowOf(outline, ids::music)).center());
    QVERIFY(drag(shown.window.get(), start, onMusic));

    // The drop may be handled after drag() returns, so the stored parent is polled. The checks
    // that follow can then compare at once.
    QTRY_COMPARE(repository.folders.get(ids::news)->parent, ids::music);
    QCOMPARE(schema.videoCount(ids::music), 8 + 3);
    // News lands between jazz and piano because categories come before channels.
    QCOMPARE(childIds(outline, ids::music), (QStringList{ids::jazz, ids::news, ids::piano, ids::rock}));
    QCOMPARE(rowsDisagreement(shown.mixed.get()), QString());
    auto& changes = Common::Container::resolve<Changes>();
    QCOMPARE(changes.undos.size(), 1);

    shown.mixed->undoLastChange();
    QCOMPARE(repository.folders.get(ids::news)->parent, Common::Identifier::empty);
    QCOMPARE(schema.videoCount(ids::music), 8);
    // News was not expanded, so its row comes back just as it was and nothing has to be opened
    // again.
    QCOMPARE(rowIds(outline), before);
    QCOMPARE(changes.redos.size(), 1);

    shown.mixed->redoLastChange();
    QCOMPARE(repository.folders.get(ids::news)->parent, ids::music);
    QCOMPARE(schema.videoCount(ids::music), 8 + 3);
    QCOMPARE(childIds(outline, ids::music), (QStringList{ids::jazz, ids::news, ids::piano, ids::rock}));
    // Both disagreement checks describe the first mismatch as text, so an empty string means that
    // all agrees.
    QCOMPARE(treeDisagreement(), QString());
    QCOMPARE(rowsDisagreement(shown.mixed.get()), QString());
}

QTEST_MAIN(tst_MoveDrag)
#include "tst_MoveDrag.moc"
