/*
 * Puts the outline controllers of a two- or three-column layout into one shown window and gives
 * tests helpers that read, find and expand rows by node id. The constructor waits for the window
 * and the first load, so rows can be looked up as soon as it returns. Ids are used because row
 * numbers shift when something is expanded, moved or archived. The destructor detaches the views
 * before the window goes.
 */
#include "EditingFixture.h"

#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <QHBoxLayout>
#include <QtTest>

using namespace quenlark;

namespace tree_test {

Layout::Layout(WindowLayout layout, QSize size, VideoController* shownList)
    : list(shownList)
    , window(std::make_unique<QWidget>())
{
    windowLayout = layout;
    toolbar.view();
    if (!list)
        videos.view();
    auto* box = new QHBoxLayout(window.get());
    box->setContentsMargins(0, 0, 0, 0);
    if (layout == WindowLayout::double_) {
        mixed = std::make_unique<MixedNodeController>();
        box->addWidget(mixed->view());
    } else {
        folders = std::make_unique<FolderNodeController>();
        channels = std::make_unique<ChannelNodeController>();
        channels->view();
        box->addWidget(folders->view());
        box->addWidget(channels->view());
    }
    if (list)
        box->addWidget(list->view());
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the layout's window was not exposed");
    // One of the two trees exists, so the condition asks whichever was made. A timeout gives a
    // warning and the test goes on.
    const bool appeared = QTest::qWaitFor([&] { return mixed ? mixed->isLoaded : folders->isLoaded; }, 3000);
    if (!appeared)
        qWarning("the outline did not appear");
    QCoreApplication::processEvents();
}

Layout::~Layout()
{
    // The controllers go before their window, which holds their views.
    for (EditableNodeController* controller : {static_cast<EditableNodeController*>(mixed.get()),
                                               static_cast<EditableNodeController*>(folders.get()),
                                               static_cast<EditableNodeController*>(channels.get())})
        if (controller)
            controller->view()->setParent(nullptr);
    // A list given by the caller belongs to the caller. Left in the window it would be deleted
    // too, since a QWidget deletes its children.
    if (list)
        list->view()->setParent(nullptr);
    mixed.reset();
    channels.reset();
    folders.reset();
    window.reset();
}

PlainOutlineView* Layout::mixedOutline() const
{
    return mixed->outlineView->outlineView;
}

PlainOutlineView* Layout::folderOutline() const
{
    return folders->outlineView->outlineView;
}

PlainOutlineView* Layout::channelOutline() const
{
    return channels->outlineView->outlineView;
}

EditableNodeController* Layout::tree() const
{
    return mixed ? static_cast<EditableNodeController*>(mixed.get()) : folders.get();
}

QStringList rowIds(PlainOutlineView* outline)
{
    QStringList ids;
    // Rows without a node are left out. rowOf() takes a position in this list as a row number,
    // which holds while no such row stands above the wanted one.
    for (int row = 0; row < outline->numberOfRows(); ++row)
        if (NodePtr node = nodeOf(outline->itemAtRow(row)))
            ids.append(node->id);
    return ids;
}

QStringList selectedRowIds(PlainOutlineView* outline)
{
    QStringList ids;
    for (int row : outline->selectedRowIndexes())
        if (NodePtr node = nodeOf(outline->itemAtRow(row)))
            ids.append(node->id);
    return ids;
}

int rowOf(PlainOutlineView* outline, const QString& id)
{
    return int(rowIds(outline).indexOf(id));
}

void expand(PlainOutlineView* outline, const QStringList& ids)
{
    // The row is looked up anew for each id, as an expansion pushes the rows below it down. A
    // parent must come before its child; an id with no row is skipped.
    for (const QString& id : ids)
        if (const int row = rowOf(outline, id); row >= 0)
            outline->expandItem(outline->itemAtRow(row));
}

QStringList allChannelIds()
{
    QStringList ids;
    for (const FixtureChannel& f : fixtureChannels())
        if (!f.channel.removed)
            ids.append(f.channel.id);
    return ids;
}

bool drag(QWidget* window, QPoint start, QPoint end)
{
    QWindow* handle = window->windowHandle();
    // The drag runs its own event loop: these steps reach it from inside.
    bool released = false;
    // Armed before the press, since the drag may block in its own loop. From (0, 0) to (80, 0)
    // each of the eight steps moves by 10, and the last lands on the end.
    QTimer::singleShot(200, window, [&] {
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(handle, start + (end - start) * step / 8);
        QTimer::singleShot(200, window, [&] {
            QTest::mouseMove(handle, end);
            QTimer::singleShot(200, window, [&] {
                QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
                released = true;
            });
        });
    });
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // 6 pixels are still within Qt's default drag distance of 10; the next move, to 14, passes it
    // and starts the drag.
    QTest::mouseMove(handle, start + QPoint(0, 6));
    QTest::mouseMove(handle, start + QPoint(0, 14));
    return QTest::qWaitFor([&] { return released; }, 10000);
}

} // namespace tree_test
