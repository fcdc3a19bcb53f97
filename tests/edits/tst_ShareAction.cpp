/*
 * Checks the text made from selected outline rows, its way to the clipboard and to a mail address,
 * and the popup menu that offers both. A test builds a TreeProfile and then a double-column Layout
 * on it, selects rows in the mixed outline and calls that outline's ShareAction. Expected text is
 * composed by entry(), so the exact line endings are set in one place. The clipboard, the report
 * log, the database connection and the mailto handler outlive a single test, so the tests set or
 * restore them around their checks.
 */
#include <QtTest>

#include "EditingFixture.h"
#include "EditsTest.h"

#include "edits/ShareAction.h"
#include "toolkit/SharingMenu.h"
#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"

#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Data.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>

using namespace quenlark;
using namespace tree_test;
using namespace edits_test;

namespace {
const QString root = Common::Identifier::empty;
const QString emptyCategory = QStringLiteral("f-empty");

// Without a title the result is the address, a line feed, then a carriage return and line feed.
// With the title "T" it starts with "T" and a line feed; an empty title adds no blank line.
QString entry(const QString& id, const QString& title = {})
{
    const QString address = QStringLiteral("https://www.youtube.com/channel/") + id + QLatin1Char('\n');
    return (title.isEmpty() ? QString() : title + QLatin1Char('\n')) + address + QStringLiteral("\r\n");
}

// Null when no popup is active and also when the active popup is not a QMenu, so callers can test
// the result directly.
QMenu* shownMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Takes the addresses the application opens with "mailto:".
class MailCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by slot name, so "open" must match a slot taking a QUrl. The
    // registration is process-wide and is removed in the destructor, before the object it points
    // to is gone.
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};
} // namespace

class tst_ShareAction : public QObject {
    Q_OBJECT

private slots:
    // The text of the target nodes, byte for byte: per channel its optional title line, its
    // address line and a carriage return with a line feed; a category gives its own active
    // channels by title, not those of its sub-categories; nothing is dropped as a duplicate.
    void getString_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("withoutTitle");
        QTest::addColumn<QString>("withTitle");
        QTest::newRow("one channel") << QStringList{ids::garden} << entry(ids::garden)
                                     << entry(ids::garden, "Garden Diary");
        QTest::newRow("channels in row order") << QStringList{ids::daily, ids::cook}
                                               << entry(ids::daily) + entry(ids::cook)
                                               << entry(ids::daily, "Daily Brief") + entry(ids::cook, "Cooking at Home");
        QTest::newRow("a category: its own channels only, by title")
            << QStringList{ids::music} << entry(ids::piano) + entry(ids::rock)
            << entry(ids::piano, "Piano Lessons") + entry(ids::rock, "Rock Hour");
        QTest::newRow("the root: its own active channels")
            << QStringList{root} << entry(ids::cook) + entry(ids::garden)
            << entry(ids::cook, "Cooking at Home") + entry(ids::garden, "Garden Diary");
        // Music gives piano and rock, then piano's own row adds it again: three entries for two
        // selected rows.
        QTest::newRow("a channel with its category: listed twice")
            << QStringList{ids::music, ids::piano} << entry(ids::piano) + entry(ids::rock) + entry(ids::piano)
            << entry(ids::piano, "Piano Lessons") + entry(ids::rock, "Rock Hour") + entry(ids::piano, "Piano Lessons");
        // Only the id is needed here; getString() inserts the category itself before it builds the
        // layout.
        QTest::newRow("a category without active channels") << QStringList{emptyCategory} << QString() << QString();
        QTest::newRow("no target") << QStringList{} << QString() << QString();
    }

    void getString()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, withoutTitle);
        QFETCH(QString, withTitle);
        TreeProfile tree;
        addEmptyCategory();
        Layout shown{WindowLayout::double_};
        // Piano and daily have rows to select only while their categories are expanded.
        expand(shown.mixedOutline(), {ids::music, ids::news});
        select(shown.mixedOutline(), selected);
        ShareAction& action = *shown.mixed->shareAction;
        QCOMPARE(action.getString(false), withoutTitle);
        QCOMPARE(action.getString(true), withTitle);

        // Copying puts exactly that text on the clipboard; an empty text leaves it alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        action.copyWithTitle();
        QCOMPARE(QGuiApplication::clipboard()->text(), withTitle.isEmpty() ? QStringLiteral("before") : withTitle);
        // The clipboard is not reset between the two copies. That works because in each data row
        // both texts are empty or neither is, so "before" survives both calls or is replaced by
        // the first.
        action.copyWithoutTitle();
        QCOMPARE(QGuiApplication::clipboard()->text(), withoutTitle.isEmpty() ? QStringLiteral("before") : withoutTitle);
    }

    // A category whose channels cannot be read is reported and left out; the others stay.
    void failedCategoryIsLeftOut()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        select(shown.mixedOutline(), {ids::music, ids::garden});
        // Removes earlier reports, so the entry found below must come from this call.
        QFile::remove(Common::reportLogPath());
        Data::Database::close();
        const QString text = shown.mixed->shareAction->getString(false);
        // Reopened ahead of the checks, because a failing QCOMPARE returns at once and would leave
        // the database closed for later tests.
        Data::Database::open(Common::FileSystem::database());
        QCOMPARE(text, entry(ids::garden));
        QVERIFY(reported("Quenlark/ShareAction", "getString(withTitle:)"));
    }

    // The menu opens beside the selected row; "Copy" and "E-mail" hand over the text as it is.
    void shareMenu()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        select(shown.mixedOutline(), {ids::garden});
        ShareAction& action = *shown.mixed->shareAction;
        // These characters have a meaning of their own in a URL. With an unescaped ampersand, for
        // instance, the body would end after "Tom ".
        const QString text = QStringLiteral("Tom & Jerry = 100%\n#1?\r\n");
        MailCatcher mail;

        action.share(text);
        QMenu* menu = shownMenu();
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("Copy"));
        QCOMPARE(items[1]->text(), QStringLiteral("E-mail"));
        TableRowView* row = shown.mixedOutline()->rowViewAtRow(rowOf(shown.mixedOutline(), ids::garden), false);
        QVERIFY(row);
        // The menu's left edge meets the row's right edge: a row 300 wide starting at screen x 100
        // puts it at 400.
        QCOMPARE(menu->pos().x(), row->mapToGlobal(QPoint(row->width(), 0)).x());

        items[1]->trigger();
        QCOMPARE(mail.opened.size(), 1);
        QCOMPARE(mail.opened[0].scheme(), QStringLiteral("mailto"));
        QCOMPARE(QUrlQuery(mail.opened[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), text);
        items[0]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        menu->close();
        // Polls until the popup is gone, since shareWithoutAnchor() expects none to be active.
        QTRY_VERIFY(!shownMenu());
    }

    // Without a selected or clicked row, or with that row out of view, no menu opens.
    void shareWithoutAnchor_data()
    {
        QTest::addColumn<bool>("scrolledAway");
        QTest::newRow("no row") << false;
        QTest::newRow("the row out of view") << true;
    }

    void shareWithoutAnchor()
    {
        QFETCH(bool, scrolledAway);
        TreeProfile tree;
        Layout shown{WindowLayout::double_, {300, 600}};
        PlainOutlineView* outline = shown.mixedOutline();
        outline->selectRowIndexes(IndexSet(), false);
        if (scrolledAway) {
            // A window 40 high with four categories expanded cannot show all rows, so scrolling to
            // row 0 pushes the selected last row out of view.
            shown.window->resize(300, 40);
            expand(outline, {ids::music, ids::jazz, ids::news, ids::science});
            QCoreApplication::processEvents();
            const int last = outline->numberOfRows() - 1;
            outline->selectRowIndexes(IndexSet(last), false);
            outline->scrollRowToVisible(0);
            QCoreApplication::processEvents();
            // Confirms the precondition: the selected row has no view to open a menu beside.
            QVERIFY(!outline->rowViewAtRow(last, false));
        }
        shown.mixed->shareAction->share(QStringLiteral("text"));
        QVERIFY(!shownMenu());
    }

private:
    void addEmptyCategory()
    {
        auto& repository = Common::Container::resolve<Data::Repository>();
        repository.folders.insert({Data::Folder{emptyCategory, root, QStringLiteral("Empty"), false}});
        // Runs after the insert so that the schema takes in the new category.
        Common::Container::resolve<Data::Schema>().set();
    }
};

QTEST_MAIN(tst_ShareAction)
#include "tst_ShareAction.moc"
