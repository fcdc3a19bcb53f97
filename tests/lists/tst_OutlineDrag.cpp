// A real mouse drag between two outlines. It needs a display: CTest runs it under a virtual X
// server (xvfb-run, QT_QPA_PLATFORM=xcb); without one it skips.

#include "ListsFixture.h"

#include "support/TempProfile.h"

#include <QHBoxLayout>
#include <QtTest>

using namespace quenlark;
using namespace lists_test;

class tst_OutlineDrag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TempProfile::isolateProcess(); }
    void dragOfTwoRowsCarriesBothIds();
};

void tst_OutlineDrag::dragOfTwoRowsCarriesBothIds()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a display: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    TempProfile profile;

    // The trees come before the window, which owns the outlines through its layout, so the
    // outlines are destroyed while their data sources still exist.
    DropTree sourceTree;
    DropTree targetTree;
    sourceTree.children = {{"", {"a", "b", "c"}}};
    targetTree.children = {{"", {"x", "folder", "y"}}, {"folder", {"inner"}}};
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    PlainOutlineView* outlines[2] = {new PlainOutlineView, new PlainOutlineView};
    DropTree* trees[2] = {&sourceTree, &targetTree};
    for (int i = 0; i < 2; ++i) {
        registerTextCell(outlines[i]);
        outlines[i]->setRowHeight(24);
        outlines[i]->setAllowsMultipleSelection(true);
        outlines[i]->setDataSource(trees[i]);
        outlines[i]->setDelegate(trees[i]);
        outlines[i]->registerForDraggedTypes({nodeType});
        layout->addWidget(outlines[i]);
    }
    PlainOutlineView& source = *outlines[0];
    PlainOutlineView& target = *outlines[1];
    window.resize(640, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    source.reloadData();
    target.reloadData();
    // a and c, with b between them left out, so the drag has to carry a selection with a gap.
    source.selectRowIndexes({0, 2}, false);

    QWindow* handle = window.windowHandle();
    // Row 2 is one of the selected rows, so pressing there can drag both. The events go to the
    // window, so both points are mapped from the viewports to it.
    const QPoint start = source.viewport()->mapTo(&window, source.rectOfRow(2).center());
    const QPoint onFolder = target.viewport()->mapTo(&window, target.rectOfRow(1).center());
    // The drag runs its own event loop: these steps reach it from inside.
    bool released = false;
    // Armed before the press, because the call that starts the drag may not return until the
    // release. Each timer starts the next one, so travel, rest on the folder and release happen in
    // that order.
    QTimer::singleShot(200, this, [&] {
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(handle, start + (onFolder - start) * step / 8);
        QTimer::singleShot(200, this, [&] {
            QTest::mouseMove(handle, onFolder);
            QTimer::singleShot(200, this, [&] {
                QTest::mouseRelease(handle, Qt::LeftButton, {}, onFolder);
                released = true;
            });
        });
    });
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // Qt's default drag distance is 10 pixels: 6 stays below it and 14 goes beyond.
    QTest::mouseMove(handle, start + QPoint(0, 6));
    QTest::mouseMove(handle, start + QPoint(0, 14));
    QTRY_VERIFY_WITH_TIMEOUT(released, 10000);

    // The drop arrives through the display server, so it is polled for.
    QTRY_COMPARE(targetTree.droppedIds, (QStringList{"a", "c"}));
    QCOMPARE(Tree::idOf(targetTree.acceptedItem), QStringLiteral("folder"));
    // -1 means onto the folder itself, not between its children; the fixture starts at -9, so
    // acceptDrop did run.
    QCOMPARE(targetTree.acceptedIndex, -1);
    QCOMPARE(sourceTree.written, (QStringList{"a", "c"}));
    // The source keeps its rows and its selection: moving them is the data source's business.
    QCOMPARE(rowIds(source), (QStringList{"a", "b", "c"}));
    QCOMPARE(selectedIds(source), (QStringList{"a", "c"}));
}

QTEST_MAIN(tst_OutlineDrag)
#include "tst_OutlineDrag.moc"
