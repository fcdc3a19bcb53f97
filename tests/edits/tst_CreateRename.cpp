/*
 * Tests creating and renaming categories in three ways: the actions with undo and redo on a
 * two-column layout, the dialogs alone with a recording delegate, and one full pass from the
 * command through the modal dialog to the database. The action tests compare the outline with the
 * cached tree or the database after a step. Where undo or redo is called directly, the history is
 * emptied first, so what it holds afterwards comes from that call. The dialog tests swap the
 * dialogs' global scheduler for HeldClock, which makes the one-second wait a matter of calling
 * elapse().
 */
#include <QtTest>

#include "EditingFixture.h"
#include "MoveCheck.h"
#include "TreeFixture.h"

#include "core/Windows.h"
#include "edits/CreateAction.h"
#include "edits/CreateWindow.h"
#include "edits/RenameAction.h"
#include "edits/RenameWindow.h"
#include "shared/Changes.h"
#include "toolkit/NSLabel.h"
#include "tree/NodeItem.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Data.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace quenlark;
using namespace tree_test;
using namespace move_test;

namespace {
const QString root = Common::Identifier::empty;

// Returns a reference to the container's shared history, so clearing it in a test also clears it
// for the actions.
Changes& history()
{
    return Common::Container::resolve<Changes>();
}

Data::Repository& repository()
{
    return Common::Container::resolve<Data::Repository>();
}

// Reads the title of the node behind the row, not the label or the database. The id must have a
// row in the outline.
QString titleOfRow(PlainOutlineView* outline, const QString& id)
{
    return nodeOf(outline->itemAtRow(rowOf(outline, id)))->title;
}

// Takes the place of both delegates and writes each call as one string: creating a and b under p
// gives "p:a|b", renaming p from Old to New gives "p:Old>New".
struct Recorder : CreateDelegate, RenameDelegate {
    QStringList calls;
    void create(const QString& parent, const QStringList& names) override
    {
        calls.append(parent + QLatin1Char(':') + names.join(QLatin1Char('|')));
    }
    void rename(const QString& id, const QString& oldTitle, const QString& newTitle) override
    {
        calls.append(id + QLatin1Char(':') + oldTitle + QLatin1Char('>') + newTitle);
    }
};

// Holds the delayed work of the dialogs until the test lets the second pass.
struct HeldClock {
    QList<std::function<void()>> pending;
    HeldClock()
    {
        // The delay is ignored and the work only stored. The function keeps a pointer to this
        // object, so it must be replaced before the object goes away.
        CategoryDialogBase::scheduler() = [this](std::chrono::milliseconds, std::function<void()> work) {
            pending.append(std::move(work));
        };
    }
    // From here on delayed work is dropped, so a dialog that still schedules something does not
    // reach the destroyed clock. The earlier scheduler is not put back.
    ~HeldClock() { CategoryDialogBase::scheduler() = [](auto, auto) {}; }
    void elapse()
    {
        // The list is emptied before the work runs. Work that schedules more work then adds to the
        // new list, which waits for the next call, and does not change the list being walked.
        for (auto& work : std::exchange(pending, {}))
            work();
    }
};

// Sends a release without a press, which is the event the dialogs are meant to commit on.
// sendEvent delivers it before returning, so the result can be checked right away.
void releaseKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}
} // namespace

class tst_CreateRename : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TempProfile::isolateProcess();
        CreateWindow::registerStoryboard();
        RenameWindow::registerStoryboard();
    }

    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Splitting "a, b, ,c" at the commas gives "a", " b", " " and "c"; trimming and dropping
        // the blank piece leaves a, b, c.
        QTest::newRow("spaces around commas and a blank piece") << "a, b, ,c" << QStringList{"a", "b", "c"};
        QTest::newRow("two commas in a row") << "a,,b" << QStringList{"a", "b"};
        QTest::newRow("only commas") << ",,," << QStringList();
        QTest::newRow("the prefilled name") << "New Category" << QStringList{"New Category"};
        QTest::newRow("equal pieces stay") << "x, x" << QStringList{"x", "x"};
        QTest::newRow("a line break is trimmed") << " tabs\t,\nnews " << QStringList{"tabs", "news"};
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(CreateController::names(text), names);
    }

    // New categories under a parent: upper-case UUIDs, rows in the cache's order, one record;
    // undo archives them and takes their rows, redo brings both back.
    void createUndoRedo()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // The blank piece falls away, leaving b and a in typed order. So ids[0] belongs to "b" and
        // ids[1] to "a".
        shown.mixed->createAction->create(ids::news, CreateController::names(QStringLiteral("b, ,a")));
        const auto record = std::dynamic_pointer_cast<CreateChange>(history().undos.value(0));
        QVERIFY(record);
        QCOMPARE(record->ids.size(), 2);
        QCOMPARE(record->parent, ids::news);
        // Allows upper-case hex digits only, so a UUID in lower case fails.
        static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        for (const QString& id : record->ids)
            QVERIFY2(uuid.match(id).hasMatch(), qPrintable(id));
        const QStringList created{record->ids[1], record->ids[0]}; // "a" before "b"
        QCOMPARE(childIds(outline, ids::news), (created + QStringList{ids::daily, ids::world}));
        QCOMPARE(rowsDisagreement(shown.mixed.get()), QString());

        // The stack is emptied so that the check after the redo finds exactly one record, the one
        // the redo put there.
        history().undos.clear();
        QVERIFY(shown.mixed->createAction->undo(record));
        QCOMPARE(childIds(outline, ids::news), (QStringList{ids::daily, ids::world}));
        // Undo keeps both categories in the database as archived, so the redo can bring back the
        // same ids and the rows match the list from before.
        QCOMPARE(repository().folders.getIds(record->ids, Data::Sort::none, Data::State::archived).size(), 2);
        QCOMPARE(treeDisagreement(), QString());

        history().redos.clear();
        QVERIFY(shown.mixed->createAction->redo(record));
        QCOMPARE(childIds(outline, ids::news), (created + QStringList{ids::daily, ids::world}));
        QCOMPARE(history().undos, (QList<std::shared_ptr<Change>>{record}));
        QCOMPARE(treeDisagreement(), QString());
    }

    // The root's rows are read again only for the first category created inside another one.
    void rootReload_data()
    {
        // The reload is made visible by a title changed only in the database: the row shows it if
        // the root's rows were read again and keeps the old one if not.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("into a category, none nested yet") << ids::news << false << true;
        QTest::newRow("into a category, one nested already") << ids::news << true << false;
        QTest::newRow("at the top level") << root << false << false;
    }

    void rootReload()
    {
        QFETCH(QString, parent);
        QFETCH(bool, nested);
        QFETCH(bool, reloaded);
        TreeProfile tree;
        if (!nested) {
            // Moves jazz out to the top level so that no category is nested. The cached tree must
            // be rebuilt afterwards, before the layout is made from it.
            repository().folders.move({ids::jazz}, root);
            Common::Container::resolve<Data::Schema>().set();
        }
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // Written behind the outline's back: only a read of the root's rows shows it.
        repository().folders.rename(ids::science, QStringLiteral("Stored Science"));
        shown.mixed->createAction->create(parent, {QStringLiteral("New")});
        QCOMPARE(titleOfRow(outline, ids::science), reloaded ? QStringLiteral("Stored Science") : QStringLiteral("Science"));
    }

    // The full path: the command opens the dialog modally, the dialog commits, the run ends.
    void createThroughTheDialog()
    {
        TreeProfile tree;
        // Gives this test its own registration, through which the timer callback below finds the
        // open dialog.
        Common::Container::registerType<Windows>();
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // create() is called without a parent further down, so the selected row decides where the
        // categories go.
        outline->selectRowIndexes(IndexSet(rowOf(outline, ids::news)), false);
        bool seen = false;
        // The command does not return until the dialog has closed, so the steps inside the dialog
        // are queued beforehand. The timer fires in the event loop of the modal run.
        QTimer::singleShot(0, this, [&] {
            auto& windows = Common::Container::resolve<Windows>();
            QVERIFY(windows.createWindow);
            auto* dialog = dynamic_cast<CreateController*>(windows.createWindow->window()->contentViewController());
            QVERIFY(dialog);
            QCOMPARE(dialog->folder->id, ids::news);
            dialog->inputField->setText(QStringLiteral("Local, World"));
            // A failing check above leaves only the callback, not the test. This flag tells the
            // test that the callback got as far as the dialog's button.
            seen = true;
            dialog->createButton->click();
        });
        shown.mixed->createAction->create();
        QVERIFY(seen);
        QVERIFY(!Common::Container::resolve<Windows>().createWindow);
        // The children news had before, daily and world, are channels. The two categories found
        // here are therefore the new ones.
        QCOMPARE(repository().folders.get(ids::news, Data::Sort::title, Data::State::active).size(), 2);
    }

    // A rename keeps the row where it is; undo and redo write both titles to row and database.
    void renameUndoRedo()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // In title order "Zebra" would belong further down, so unchanged rows show that a rename
        // does not sort again.
        const QStringList rows = rowIds(outline);
        shown.mixed->renameAction->rename(ids::news, QStringLiteral("News"), QStringLiteral(" Zebra "));
        QCOMPARE(rowIds(outline), rows);
        QCOMPARE(titleOfRow(outline, ids::news), QStringLiteral(" Zebra "));
        QCOMPARE(repository().folders.get(ids::news)->title, QStringLiteral(" Zebra "));
        // The same cell is read again after the undo, so its label has to change in place.
        auto* cell = qobject_cast<NodeItem*>(outline->viewAtColumn(0, rowOf(outline, ids::news), false));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel->text(), QStringLiteral(" Zebra "));
        const auto record = std::dynamic_pointer_cast<RenameChange>(history().undos.value(0));
        QVERIFY(record);

        // Goes through the controller, which takes the change from the history itself; the create
        // test hands the record to its action.
        shown.mixed->undoLastChange();
        QCOMPARE(titleOfRow(outline, ids::news), QStringLiteral("News"));
        QCOMPARE(repository().folders.get(ids::news)->title, QStringLiteral("News"));
        QCOMPARE(cell->titleLabel->text(), QStringLiteral("News"));
        shown.mixed->redoLastChange();
        QCOMPARE(titleOfRow(outline, ids::news), QStringLiteral(" Zebra "));
        QCOMPARE(history().undos, (QList<std::shared_ptr<Change>>{record}));
        QCOMPARE(rowIds(outline), rows);
    }

    // Return and keypad Enter commit on key-up, and only once the second has passed.
    void keyRule_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("elapsed");
        QTest::addColumn<bool>("commits");
        // Both dialogs run through the same four cases, which gives eight rows.
        for (bool create : {true, false}) {
            const char* dialog = create ? "create" : "rename";
            QTest::addRow("%s: Return within the second", dialog) << create << int(Qt::Key_Return) << 0 << false << false;
            QTest::addRow("%s: Return after it", dialog) << create << int(Qt::Key_Return) << 0 << true << true;
            // The keypad key has its own key code and arrives with the keypad modifier, so a check
            // for a plain Return would miss it.
            QTest::addRow("%s: keypad Enter after it", dialog)
                << create << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true;
            QTest::addRow("%s: another key", dialog) << create << int(Qt::Key_Space) << 0 << true << false;
        }
    }

    void keyRule()
    {
        QFETCH(bool, create);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, elapsed);
        QFETCH(bool, commits);
        TempProfile profile;
        HeldClock clock;
        // Declared before the controller because the dialog keeps a bare pointer to it, and locals
        // are destroyed in reverse order.
        Recorder recorder;
        const QString name = create ? QStringLiteral("CreateWindow") : QStringLiteral("RenameWindow");
        const std::shared_ptr<WindowController> controller = WindowFactory::instantiate(name, name);
        Window* window = controller->window();
        QCOMPARE(window->size(), create ? QSize(360, 167) : QSize(360, 149));
        const Data::Folder folder{ids::news, root, QStringLiteral("News"), false};
        // The window's content decides which dialog this is. Delegate and folder are set before
        // show(), after which the rename field is expected to hold the folder's title.
        if (auto* dialog = dynamic_cast<CreateController*>(window->contentViewController())) {
            dialog->createDelegate = &recorder;
            dialog->folder = folder;
        } else if (auto* dialog = dynamic_cast<RenameController*>(window->contentViewController())) {
            dialog->renameDelegate = &recorder;
            dialog->folder = folder;
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Waits until the dialog has handed over its one piece of delayed work; elapse() before
        // that would find nothing to run.
        QTRY_COMPARE(clock.pending.size(), 1);
        auto* base = static_cast<CategoryDialogBase*>(window->contentViewController());
        // An unchanged title closes the rename dialog without a call, so a new one is typed. The
        // create dialog can commit its prefilled name as it is.
        if (!create) {
            QCOMPARE(base->inputField->text(), QStringLiteral("News"));
            base->inputField->setText(QStringLiteral("Headlines"));
        }
        if (elapsed)
            clock.elapse();
        releaseKey(base->inputField, key, Qt::KeyboardModifiers(modifiers));
        const QString call = create ? ids::news + QStringLiteral(":New Category") : ids::news + QStringLiteral(":News>Headlines");
        QCOMPARE(recorder.calls, commits ? QStringList{call} : QStringList());
        // A key that does not commit must also leave the dialog open.
        QCOMPARE(window->isVisible(), !commits);
    }

    // The rename dialog closes without renaming for an unchanged or blank title; the button does
    // not wait for the second.
    void renameButton_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("renames");
        QTest::newRow("unchanged") << "News" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("with spaces kept") << " Headlines " << true;
    }

    void renameButton()
    {
        QFETCH(QString, text);
        QFETCH(bool, renames);
        TempProfile profile;
        // elapse() is never called here, so every click falls within the second.
        HeldClock clock;
        Recorder recorder;
        const auto controller = WindowFactory::instantiate(QStringLiteral("RenameWindow"), QStringLiteral("RenameWindow"));
        auto* dialog = dynamic_cast<RenameController*>(controller->window()->contentViewController());
        QVERIFY(dialog);
        dialog->renameDelegate = &recorder;
        dialog->folder = Data::Folder{ids::news, root, QStringLiteral("News"), false};
        controller->window()->show();
        // Waits for the prefilled title, since filling it in later would overwrite the text the
        // test sets next.
        QTRY_COMPARE(dialog->inputField->text(), QStringLiteral("News"));
        QVERIFY(dialog->headerLabel->text().contains(QStringLiteral("<b>News</b>")));
        dialog->inputField->setText(text);
        dialog->renameButton->click();
        // The title is passed on untrimmed: " Headlines " gives the id followed by ":News>
        // Headlines ", with both spaces kept.
        QCOMPARE(recorder.calls, renames ? QStringList{ids::news + QStringLiteral(":News>") + text} : QStringList());
        QVERIFY(!controller->window()->isVisible());
    }
};

QTEST_MAIN(tst_CreateRename)
#include "tst_CreateRename.moc"
