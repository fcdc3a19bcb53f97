/*
 * Checks the dialog that marks old videos as watched, from the choice of a cut-off to the undo of
 * the marking. The tests that open the dialog create a TreeProfile, write videos of known ages
 * with store(), and then build a Dialog; the videos must be there first, because the count is
 * already expected once the window is shown. They drive the boxes and buttons and compare the
 * label, the stored videos, the counters of the schema, the footer and the shared undo list.
 * cutOff() asks a bare controller instead, without a window.
 */
#include <QtTest>

#include "EditsTest.h"

#include "edits/MarkAction.h"
#include "edits/MarkController.h"
#include "edits/MarkWindow.h"
#include "mainwindow/FooterController.h"
#include "shared/Changes.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>

#include <QPushButton>

using namespace quenlark;
using namespace tree_test;
using namespace edits_test;

namespace {
// "id:seconds old[:watched]", stored in one channel at the root.
void store(const QStringList& videos, const QDateTime& now = QDateTime::currentDateTimeUtc())
{
    // The channel id is the same on each call. options() calls store() twice and counts on the
    // videos of the first call still being there after the second.
    Data::Channel channel;
    channel.id = QStringLiteral("c-one");
    channel.parent = Common::Identifier::empty;
    channel.title = QStringLiteral("One");
    channel.subscribed = now;
    repository().channels.insert({channel});
    QList<Data::Video> list;
    for (const QString& entry : videos) {
        // "b:43200" splits into two parts and "w:360000:watched" into three. The age is read
        // without a check, so an entry must have one.
        const QStringList parts = entry.split(QLatin1Char(':'));
        Data::Video video;
        video.id = parts[0];
        video.channelId = channel.id;
        video.title = parts[0];
        // Ages count back from whole seconds: the milliseconds of now are dropped, so a video can
        // be stored up to 999 ms earlier than now minus its age.
        video.published = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() - parts[1].toLongLong(), Qt::UTC);
        // A third part marks the video as watched, whatever its text.
        video.watched = parts.size() > 2;
        list.append(video);
    }
    repository().videos.insert(list);
    // The inserts go straight to the repository, so the schema is set last, when both the channel
    // and its videos are stored.
    schema().set();
}

// Gives the age part of a store() entry as text: 7 hours become "25200". The cast drops fractions
// of a second.
QString hoursOld(double hours)
{
    return QString::number(qint64(hours * 3600));
}

// Sorted, so that a comparison does not depend on the order in which the videos come back.
QStringList idsOf(const QList<Data::Video>& videos)
{
    QStringList ids;
    for (const Data::Video& video : videos)
        ids.append(video.id);
    ids.sort();
    return ids;
}

// The dialog as the window registry loads it, shown.
struct Dialog {
    // The storyboard has to be registered before the factory can make the window by name. Both
    // casts give null for another type, and the tests use the results unchecked.
    Dialog()
    {
        MarkWindow::registerStoryboard();
        window = std::dynamic_pointer_cast<MarkWindow>(WindowFactory::instantiate("MarkWindow", "MarkWindow"));
        controller = dynamic_cast<MarkController*>(window->window()->contentViewController());
        window->showWindow();
    }
    // Takes the registration back, so that the next test's Dialog can register from a clean start.
    ~Dialog() { WindowFactory::unregisterAll(); }

    std::shared_ptr<MarkWindow> window;
    // Taken from the window and not owned here, so it must not be used once the Dialog is gone.
    MarkController* controller = nullptr;
};
} // namespace

class tst_MarkController : public QObject {
    Q_OBJECT

private slots:
    // Strictly older than the cut-off, unwatched only, per option; no option, no videos.
    void cutOff_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("hours");
        QTest::addColumn<QStringList>("counted");
        // "young" is a minute old and "w" is watched, so neither appears in a row. The exact ages
        // test the strict comparison: "b" is 12 hours old to the second and misses the 12-hour
        // row, while "c", one second older, is in it. In the same way "f" misses the 72-hour row.
        QTest::newRow("6 hours") << 1 << 6 << QStringList{"a", "b", "c", "d", "e", "f", "g"};
        QTest::newRow("12 hours") << 2 << 12 << QStringList{"c", "d", "e", "f", "g"};
        QTest::newRow("24 hours") << 3 << 24 << QStringList{"d", "e", "f", "g"};
        QTest::newRow("48 hours") << 4 << 48 << QStringList{"e", "f", "g"};
        QTest::newRow("72 hours") << 5 << 72 << QStringList{"g"};
        // Tags 0 and 6 lie just outside the options 1 to 5, and hours() is expected to answer 0
        // for both.
        QTest::newRow("no option") << 0 << 0 << QStringList{};
        QTest::newRow("beyond the options") << 6 << 0 << QStringList{};
    }

    void cutOff()
    {
        QFETCH(int, tag);
        QFETCH(int, hours);
        QFETCH(QStringList, counted);
        TreeProfile tree(QString(), false);
        // One reading of the clock serves both store() and videos(). With two readings "b" could
        // slip past its 12-hour limit between them.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        store({"young:60", "a:" + QString::number(6 * 3600 + 1), "b:" + hoursOld(12), "c:" + QString::number(12 * 3600 + 1),
               "d:" + hoursOld(25), "e:" + QString::number(48 * 3600 + 1), "f:" + hoursOld(72), "g:" + hoursOld(100),
               "w:" + hoursOld(100) + ":watched"},
              now);
        QCOMPARE(MarkController::hours(tag), hours);
        MarkController controller;
        // Tags outside 1 to 5 have no cut-off to pass on, so for them the row tests hours() alone.
        QCOMPARE(idsOf(tag >= 1 && tag <= 5 ? controller.videos(hours, now) : QList<Data::Video>{}), counted);
    }

    // The count of the chosen option; "Mark" only when there is something to mark.
    void countLabel_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("text");
        // The dialog opens on the 6-hour option, so ages of 7 and 8 hours qualify and 60 seconds
        // do not. Zero takes the singular "video" here.
        QTest::newRow("none") << QStringList{"young:60"} << "0 video will be marked as watched";
        QTest::newRow("one") << QStringList{"a:" + hoursOld(7), "young:60"} << "1 video will be marked as watched";
        QTest::newRow("two") << QStringList{"a:" + hoursOld(7), "b:" + hoursOld(8)} << "2 videos will be marked as watched";
        QTest::newRow("watched ones do not count") << QStringList{"a:" + hoursOld(7) + ":watched"}
                                                   << "0 video will be marked as watched";
    }

    void countLabel()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, text);
        TreeProfile tree(QString(), false);
        store(stored);
        Dialog dialog;
        QCOMPARE(dialog.controller->countLabel->text(), text);
        // A leading '0' can stand for the empty case because a count such as 10 does not begin
        // with it.
        QCOMPARE(dialog.controller->doneButton->isEnabled(), !text.startsWith(QLatin1Char('0')));
    }

    // The boxes act as one group; clicking the ticked one keeps it ticked and the count as it was.
    void options()
    {
        TreeProfile tree(QString(), false);
        // One video falls between each pair of limits used below: three are older than 6 hours,
        // two older than 48 and one older than 72.
        store({"a:" + hoursOld(7), "b:" + hoursOld(50), "c:" + hoursOld(80)});
        Dialog dialog;
        MarkController& c = *dialog.controller;
        // Collects the tags of all ticked boxes rather than the first one, so that two boxes
        // ticked at once would fail the comparison.
        const auto ticked = [&] {
            QList<int> tags;
            for (NSCheckBox* option : {c.option1.data(), c.option2.data(), c.option3.data(), c.option4.data(), c.option5.data()})
                if (option->isChecked())
                    tags.append(option->property("tag").toInt());
            return tags;
        };
        QCOMPARE(c.selectedItem, 1);
        QCOMPARE(ticked(), QList<int>{1});
        QCOMPARE(c.countLabel->text(), QStringLiteral("3 videos will be marked as watched"));
        QCOMPARE(c.option1->text(), QStringLiteral("Published more than 6 hours ago"));
        QCOMPARE(c.option5->text(), QStringLiteral("Published more than 72 hours ago"));

        c.option4->click();
        QCOMPARE(c.selectedItem, 4);
        QCOMPARE(ticked(), QList<int>{4});
        QCOMPARE(c.countLabel->text(), QStringLiteral("2 videos will be marked as watched"));

        // A video that qualifies now is not counted again by a click on the ticked box.
        store({"d:" + hoursOld(60)});
        // "d" is 60 hours old and past the 48-hour limit, so a recount would say 3. A click alone
        // would also untick the box; the controller has to keep it ticked.
        c.option4->click();
        QCOMPARE(ticked(), QList<int>{4});
        QCOMPARE(c.countLabel->text(), QStringLiteral("2 videos will be marked as watched"));
        // Another option does count afresh: "d" is too young for 72 hours, which leaves "c".
        c.option5->click();
        QCOMPARE(ticked(), QList<int>{5});
        QCOMPARE(c.countLabel->text(), QStringLiteral("1 video will be marked as watched"));
    }

    // "Mark" marks exactly the qualifying videos, records them, updates the counters and the
    // footer, and closes; undo gives back exactly those.
    void markAndUndo()
    {
        TreeProfile tree(QString(), false);
        store({"a:" + hoursOld(7), "b:" + hoursOld(30), "young:60", "w:" + hoursOld(30) + ":watched"});
        FooterController footer;
        footer.view();
        // No count can be -1, so the 1 expected later must have been written by the marking.
        footer.videoCount = -1;
        Dialog dialog;
        QTest::mouseClick(dialog.controller->doneButton, Qt::LeftButton);
        // Waits with the event loop running, as the window need not be hidden yet when the click
        // returns.
        QTRY_VERIFY(!dialog.window->window()->isVisible());
        QCOMPARE(changes().undos.size(), 1);
        const auto record = std::dynamic_pointer_cast<MarkChange>(changes().undos.last());
        QVERIFY(record);
        QCOMPARE(sortedIds(record->videos), (QStringList{"a", "b"}));
        QCOMPARE(sortedIds(repository().videos.identifiers(Data::VideoFilter::unwatched)), QStringList{"young"});
        QCOMPARE(schema().videoCount(), 1);
        QCOMPARE(schema().videoCount(QStringLiteral("c-one")), 1);
        QCOMPARE(footer.videoCount, 1);

        // The record is held by its own pointer and outlives the clearing. It is then handed to
        // undo() directly, not through the list.
        changes().undos.clear();
        // Undo has to work without the three objects the action can be given, and still bring the
        // footer to 3.
        MarkAction action(nullptr, nullptr, nullptr);
        QVERIFY(action.undo(record));
        // "w" was watched before the marking and is not in the record, so undo must leave it
        // watched.
        QCOMPARE(sortedIds(repository().videos.identifiers(Data::VideoFilter::unwatched)), (QStringList{"a", "b", "young"}));
        QCOMPARE(schema().videoCount(), 3);
        QCOMPARE(footer.videoCount, 3);
    }

    // Nothing qualifying, a refused write, Cancel and Escape: nothing recorded; the dialog closes.
    void closesWithoutMarking_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("nothing qualifies") << "mark";
        QTest::newRow("the write is refused") << "refused";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
    }

    void closesWithoutMarking()
    {
        QFETCH(QString, how);
        TreeProfile tree(QString(), false);
        // Except in the "mark" row, "a" is old enough to be marked, so an unchanged count of 2
        // shows that nothing was written.
        store(how == QLatin1String("mark") ? QStringList{"young:60"} : QStringList{"a:" + hoursOld(7), "young:60"});
        // The trigger aborts each UPDATE of the videos table, so counting still works and the
        // marking itself fails.
        if (how == QLatin1String("refused"))
            Data::Database::connection()->execute(
                "CREATE TRIGGER refuse BEFORE UPDATE ON videos BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        // An old log could already hold the expected report, so it is removed before the dialog
        // runs.
        QFile::remove(Common::reportLogPath());
        Dialog dialog;
        MarkController& c = *dialog.controller;
        // The last branch calls the handler itself: with nothing qualifying the button is disabled
        // and a mouse click would not reach it.
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(c.cancelButton, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(c.view(), Qt::Key_Escape);
        else
            c.handleDoneClick();
        QTRY_VERIFY(!dialog.window->window()->isVisible());
        QVERIFY(changes().undos.isEmpty());
        QCOMPARE(repository().videos.identifiers(Data::VideoFilter::unwatched).size(),
                 how == QLatin1String("mark") ? 1 : 2);
        QCOMPARE(schema().videoCount(), how == QLatin1String("mark") ? 1 : 2);
        if (how == QLatin1String("refused")) {
            QVERIFY(reported("Quenlark/MarkController", "markVideos()"));
        }
    }
};

QTEST_MAIN(tst_MarkController)
#include "tst_MarkController.moc"
