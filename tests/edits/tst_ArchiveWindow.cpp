/*
 * Exercises the list of archived channels: what its rows show, what the row buttons and "Open All"
 * do, and how its window closes. A test builds a temporary profile, then a layout where one is
 * needed, then the controller, whose view() loads the rows. Row buttons are driven by calling the
 * list's actions with a channel id. The outcome of a restore is read back from the database, the
 * cached schema, the outlines and the archive list, which must all agree.
 */
#include "EditsCommon.h"

#include "core/NotificationManager.h"
#include "edits/ArchiveController.h"
#include "edits/ArchiveWindow.h"
#include "edits/RestoreAction.h"
#include "shared/TreeState.h"
#include "toolkit/KeyCode.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"
#include "toolkit/lists/ListView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/PlainTableView.h"
#include "tree/LiveOutlines.h"

#include <common/FileSystem.h>
#include <common/Views.h>
#include <common/YouTube.h>

#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace quenlark;
using namespace tree_test;
using namespace edits_test;

namespace {

// Stands in for the desktop's URL opener.
class Opener : public QObject {
    Q_OBJECT
public:
    // Qt invokes the handler by its name, so open must stay a slot that takes a QUrl. While this
    // object lives, https pages land in opened and no browser starts.
    Opener() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Ends the routing together with the object, so https URLs opened by a later test do not come
    // here.
    ~Opener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// Keeps the order of the ids, so comparing with Opener::opened also checks the order in which
// pages were opened.
QList<QUrl> channelPages(const QStringList& ids)
{
    QList<QUrl> urls;
    for (const QString& id : ids)
        urls.append(Common::YouTube::channelURL(id));
    return urls;
}

// Reads the items the controller holds, not the database, so a list that was not reloaded shows up
// as a difference.
QStringList itemIds(const ArchiveController& archive)
{
    QStringList ids;
    for (const ListItem& item : archive.listView->items)
        ids.append(item.id);
    return ids;
}

// Writes the column directly, past the repository and the cached schema. That allows a parent that
// does not exist, and the cached tree learns of the change only when it is built again.
void setStoredParent(const QString& id, const QString& parent)
{
    Data::Database::connection()->execute(
        ("UPDATE channels SET parent = '" + parent + "' WHERE id = '" + id + "'").toUtf8());
}

// Creates the folder if needed. The format is given explicitly, so even a file named .jpg holds
// PNG data. A failing QVERIFY here marks the test as failed but returns only from this helper.
void writeImage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

class tst_ArchiveWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. The tests write
    // globals such as selectedFolders and windowLayout, so every run has to begin with a reset.
    void init() { resetTreeState(); }

    // Only archived channels, in title order, each with its stored thumbnail; a thumbnail is
    // looked for only under a safe id, inside the thumbnail folder.
    void rows()
    {
        TreeProfile tree;
        // The profile brings one archived channel of its own, ids::old. With these two and the
        // inserted one the list must hold four rows.
        repository().channels.remove({ids::rock, ids::cook}, true);
        repository().channels.insert({Data::Channel{QStringLiteral("../escape"), root, QStringLiteral("Zebra Escape"),
                                                    std::nullopt, std::nullopt, true}});
        const QString folder = Common::FileSystem::channelThumbnails();
        writeImage(folder + QStringLiteral("/") + ids::cook + QStringLiteral(".jpg"));
        // Puts a real image exactly where the id "../escape" leads when joined to the folder. The
        // missing icon of items[3] then shows that the id was turned down, not that there was no
        // file.
        writeImage(folder + QStringLiteral("/../escape.jpg"));

        ArchiveController archive;
        archive.view();
        QCOMPARE(itemIds(archive), (QStringList{ids::cook, ids::old, ids::rock, QStringLiteral("../escape")}));
        QCOMPARE(archive.listView->items[0].text, QStringLiteral("Cooking at Home"));
        QCOMPARE(archive.listView->tableView->numberOfRows(), 4);
        QVERIFY(archive.listView->items[0].icon);
        // No image was written for ids::old, so its row has to do without an icon.
        QVERIFY(!archive.listView->items[1].icon);
        QVERIFY(!archive.listView->items[3].icon);
        QCOMPARE(archive.listView->button1Title, QStringLiteral("Restore"));
        QCOMPARE(archive.listView->button2Title, QStringLiteral("Open"));
        QCOMPARE(archive.closeButton->text(), QStringLiteral("Close"));
        QCOMPARE(archive.openButton->text(), QStringLiteral("Open All"));
    }

    // "Open" opens the row's channel page, "Open All" every archived channel's page as the
    // database lists them at the click; with none archived it opens nothing.
    void opening()
    {
        TreeProfile tree;
        Opener opener;
        ArchiveController archive;
        archive.view();
        archive.listView->button2Action(ids::old);
        QCOMPARE(opener.opened, channelPages({ids::old}));

        opener.opened.clear();
        // Archived after view() and without a reload, so the list still holds only ids::old. Two
        // opened pages therefore show that the click reads the database and not the rows.
        repository().channels.remove({ids::garden}, true);
        archive.openButton->click();
        QCOMPARE(opener.opened, channelPages({ids::garden, ids::old}));

        opener.opened.clear();
        repository().channels.remove({ids::garden, ids::old}, false);
        archive.openButton->click();
        QVERIFY(opener.opened.isEmpty());
    }

    // "Restore" brings the channel back where the layout shows it (to the root when its
    // category is archived or gone), drops its row, refreshes the toolbar and the totals.
    void restore_data()
    {
        // Each row gives the layout, the parent stored before the restore and the parent expected
        // after it. In the three-column rows the selected categories decide whether the channel is
        // also listed.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("storedParent"); // before, set on the archived channel
        QTest::addColumn<QString>("parent");       // after
        QTest::addColumn<QStringList>("selected"); // categories, three columns
        // Only read in three columns; the false in the two-column rows has no effect.
        QTest::addColumn<bool>("listed");          // in the channel list afterwards
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        QTest::newRow("two columns, active category") << two << ids::news << ids::news << QStringList() << false;
        QTest::newRow("two columns, at the root") << two << root << root << QStringList() << false;
        // This row and the next reach the root in different ways: ids::gone is a stored category
        // that is archived, while "f-missing" matches no category at all.
        QTest::newRow("two columns, archived category") << two << ids::gone << root << QStringList() << false;
        QTest::newRow("two columns, category gone") << two << "f-missing" << root << QStringList() << false;
        QTest::newRow("three columns, category selected")
            << three << ids::news << ids::news << QStringList{ids::news} << true;
        QTest::newRow("three columns, to the root, root selected")
            << three << ids::gone << root << QStringList{root} << true;
        // The channel goes to the root while the list shows only ids::news, so it is restored
        // without getting a row.
        QTest::newRow("three columns, to the root, root not selected")
            << three << ids::gone << root << QStringList{ids::news} << false;
    }

    void restore()
    {
        QFETCH(int, layout);
        QFETCH(QString, storedParent);
        QFETCH(QString, parent);
        QFETCH(QStringList, selected);
        QFETCH(bool, listed);
        TreeProfile tree;
        setStoredParent(ids::old, storedParent);
        Layout shown{WindowLayout(layout)};
        FooterController footer;
        footer.view();
        // The badge count is compared below, so the badge has to be switched on before the
        // restore.
        showDockBadge = true;
        if (shown.mixed)
            expand(shown.mixedOutline(), {ids::news});
        if (shown.channels) {
            // The list takes its channels from the selected categories, so the selection must be
            // set before the reload.
            selectedFolders = selected;
            shown.channels->reload();
        }
        ArchiveController archive;
        archive.view();
        // Taken just before the action, so that the building of the layout and the list does not
        // count towards the one expected update.
        const int updates = shown.toolbar.updates;

        archive.listView->button1Action(ids::old);
        // Switched off before the first check, because a failing check leaves the function at once
        // and would carry the setting into later tests.
        showDockBadge = false;
        QVERIFY(!isArchived(ids::old));
        // The qualified name is needed: the fetched variable storedParent hides the helper of the
        // same name. This line checks the database, the next one the cached tree.
        QCOMPARE(edits_test::storedParent(ids::old), parent);
        QCOMPARE(schema().parent(ids::old), parent);
        QVERIFY(!itemIds(archive).contains(ids::old));
        QCOMPARE(shown.toolbar.updates, updates + 1);
        if (shown.mixed) {
            QVERIFY(rowIds(shown.mixedOutline()).contains(ids::old));
            const int row = rowOf(shown.mixedOutline(), ids::old);
            // A row under the wrong parent would pass the check for its presence, so the parent is
            // looked up through the outline itself.
            QCOMPARE(nodeOf(shown.mixedOutline()->parentForItem(shown.mixedOutline()->itemAtRow(row)))->id, parent);
        } else {
            QCOMPARE(rowIds(shown.channelOutline()).contains(ids::old), listed);
            QVERIFY(!rowIds(shown.folderOutline()).contains(ids::old));
        }
        // The outlines' counts, the footer and the badge are separate copies of the same counters,
        // and each can go stale on its own.
        QCOMPARE(countMismatches(liveOutlines().all()), QStringList());
        QCOMPARE(footer.countLabel->text(), recountedFooter());
        QCOMPARE(NotificationManager::badgeCount, schema().videoCount());
        // Restoring records nothing.
        QVERIFY(changes().undos.isEmpty() && changes().redos.isEmpty());
    }

    // "Open All" is offered only while the list has rows: restoring the last one disables it,
    // and a refresh that brings rows back enables it again.
    void openAllFollowsRows()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        ArchiveController archive;
        archive.view();
        QCOMPARE(itemIds(archive), QStringList{ids::old});
        QVERIFY(archive.openButton->isEnabled());

        archive.listView->button1Action(ids::old);
        QVERIFY(itemIds(archive).isEmpty());
        QVERIFY(!archive.openButton->isEnabled());

        // Changes only the database; the list learns of the new archived channel through
        // reloadItems().
        repository().channels.remove({ids::garden}, true);
        archive.reloadItems();
        QVERIFY(archive.openButton->isEnabled());
    }

    // Into a category row without children: the row is reloaded and becomes expandable.
    void restoreIntoAnEmptyCategory()
    {
        TreeProfile tree;
        setStoredParent(ids::old, ids::science);
        repository().channels.remove({ids::space}, true);
        // Both writes above went past the cached tree. It has to be rebuilt before the layout is
        // made, or ids::science would still count ids::space as its child.
        schema().set();
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        QVERIFY(!outline->isExpandable(outline->itemAtRow(rowOf(outline, ids::science))));
        // Calls the action directly, without an archive list, so the result depends on the tree
        // alone.
        QVERIFY(shown.mixed->restoreAction->restore(ids::old));
        QVERIFY(outline->isExpandable(outline->itemAtRow(rowOf(outline, ids::science))));
        // The restored channel has a row only once its category is expanded.
        expand(outline, {ids::science});
        QVERIFY(rowIds(outline).contains(ids::old));
    }

    // The row stays when the channel is not active afterwards: no tree of the layout to restore
    // through, or a refused write.
    void restoreThatDoesNotHappen_data()
    {
        QTest::addColumn<bool>("withTree");
        QTest::newRow("no tree of the layout") << false;
        QTest::newRow("refused write") << true;
    }

    void restoreThatDoesNotHappen()
    {
        QFETCH(bool, withTree);
        TreeProfile tree;
        // A pointer, because one of the two cases must run with no layout at all.
        std::unique_ptr<Layout> shown;
        if (withTree) {
            shown = std::make_unique<Layout>(WindowLayout::double_);
            // Refused only after the layout exists, so the restore finds its tree and fails at the
            // write.
            refuseUpdates(QStringLiteral("channels"));
        } else {
            // Names a layout without building one, so there is no outline for the restore to go
            // through.
            windowLayout = WindowLayout::triple;
        }
        ArchiveController archive;
        archive.view();
        archive.listView->button1Action(ids::old);
        QVERIFY(isArchived(ids::old));
        QCOMPARE(itemIds(archive), QStringList{ids::old});
        if (shown)
            QVERIFY(!rowIds(shown->mixedOutline()).contains(ids::old));
    }

    // The window: its size, no row selected, "Close" and Escape close it.
    void window_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Close") << false;
        QTest::newRow("Escape") << true;
    }

    void window()
    {
        QFETCH(bool, escape);
        TreeProfile tree;
        // The window is created by name below, so the name must be registered first.
        ArchiveWindow::registerStoryboard();
        const auto controller = std::dynamic_pointer_cast<ArchiveWindow>(
            WindowFactory::instantiate(QStringLiteral("ArchiveWindow"), QStringLiteral("ArchiveWindow")));
        QVERIFY(controller);
        Window* window = controller->window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->contentView()->size(), QSize(400, 450));
        auto* archive = qobject_cast<ArchiveController*>(window->contentViewController());
        // Other code reaches the archive list through Views, so the controller registered there
        // must be the one in this window.
        QVERIFY(archive && Common::Views::resolve<ArchiveController>() == archive);
        // Rows are acted on through their buttons: none opens selected.
        QVERIFY(archive->listView->tableView->numberOfRows() > 0);
        QCOMPARE(archive->listView->tableView->selectedRowIndexes().count(), 0);
        if (escape)
            QTest::keyClick(archive->listView->tableView, Qt::Key_Escape);
        else
            archive->closeButton->click();
        QTRY_VERIFY(!window->isVisible());
    }
};

QTEST_MAIN(tst_ArchiveWindow)
#include "tst_ArchiveWindow.moc"
