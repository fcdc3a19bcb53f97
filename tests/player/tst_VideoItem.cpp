/*
 * Checks single rows of the video list without a table around them: which press calls which hook,
 * which thumbnail stays when answers come late, how the parts are laid out, and which label is
 * underlined. A row gets its content from configure, and its layout has to be brought up to date
 * before a test reads positions. Tests of presses and positions put the row in a shown window,
 * while the thumbnail tests use a bare row and a ThumbnailHost that answers its requests. The
 * underlined label is state shared by all rows, so that test works with two of them.
 */
#include "VideoFixture.h"

#include "player/VideoItem.h"
#include "toolkit/Layout.h"
#include "toolkit/TextBox.h"

#include <QEnterEvent>
#include <QLabel>
#include <QtTest>

using namespace quenlark;
using namespace player_test;

namespace {
// Returns a copy, so a test may change fields without touching the fixtures.
Data::Video fixtureVideo(const QString& id)
{
    for (const FixtureVideo& f : fixtureVideos())
        if (f.video.id == id)
            return f.video;
    // An unknown id is a mistake in the test itself, so the whole run ends here. qFatal does not
    // return, which is why no value follows.
    qFatal("no fixture video %s", qPrintable(id));
}

// Unlike fixtureVideo, this answers an unknown id with an invalid colour and lets the run go on.
QColor fixtureColor(const QString& id)
{
    for (const FixtureVideo& f : fixtureVideos())
        if (f.video.id == id)
            return f.color;
    return {};
}

// A row in a window of its own, as wide as a list column.
struct ShownRow {
    explicit ShownRow(int width = 300)
    {
        window.resize(width, 270);
        // The row has to be in a window that is really shown: isVisible is false for a child of a
        // hidden window, and the tests of the boxes rely on it.
        showWindow(&window, &row);
        layoutIfNeeded(&row);
    }
    // Declared before the row so that it is destroyed after it. A QWidget deletes the children it
    // still has, and the row is a member, not an object from the heap.
    QWidget window;
    VideoItem row;
};

// Where a press lands, in row coordinates.
QPoint pointIn(const VideoItem& row, const QString& area)
{
    // geometry() is relative to the parent, so these centres are row coordinates as long as the
    // parts are direct children of the row. A name without a branch, such as "empty", falls
    // through to the last return.
    if (area == QLatin1String("thumbnail"))
        return row.thumbnailView->geometry().center();
    if (area == QLatin1String("duration box"))
        return row.durationLabel->geometry().center();
    if (area == QLatin1String("title"))
        return row.titleLabel->geometry().center();
    if (area == QLatin1String("channel"))
        return row.channelLabel->geometry().center();
    if (area == QLatin1String("date"))
        return row.publishedLabel->geometry().center();
    // In a row 300 wide this lies 75 pixels to the left of the separator's middle.
    if (area == QLatin1String("separator"))
        return row.separator->geometry().center() - QPoint(row.width() / 4, 0);
    // Between the title and the bottom line.
    return QPoint(row.width() / 2, (row.titleLabel->geometry().bottom() + row.channelLabel->geometry().top()) / 2);
}

// Presses the widget under the point, so that the press travels up to the row as a user's does.
void press(VideoItem& row, Qt::MouseButton button, QPoint point)
{
    // Finds the child a user would hit. Sending the press straight to the row would skip whatever
    // that child does with it; where no child lies under the point, the row itself is the target.
    QWidget* target = row.childAt(point);
    if (!target)
        target = &row;
    // QTest hands the event to the given widget with a position in that widget's own coordinates,
    // hence the mapping from the row.
    QTest::mousePress(target, button, {}, target->mapFrom(&row, point));
    QTest::mouseRelease(target, button, {}, target->mapFrom(&row, point));
}

// Delivers the event directly and at once, so the test does not depend on where the real pointer
// is. No Leave is sent to the widget entered before; a test that wants one sends it itself.
void enter(QWidget* widget)
{
    // The same point three times, as the event asks for it: in the widget, in its window and on
    // the screen.
    QEnterEvent event(QPointF(1, 1), widget->mapTo(widget->window(), QPointF(1, 1)), widget->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(widget, &event);
}

bool underlined(const QLabel* label)
{
    return label->font().underline();
}
} // namespace

class tst_VideoItem : public QObject {
    Q_OBJECT

private slots:
    // The primary button plays on the thumbnail, the duration box and the title through one hook
    // and has another for the channel. Middle and back share the wheel hook on picture and title
    // and do nothing on the channel. The secondary button calls no hook.
    void hitRules_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("hook"); // empty: none
        const int primary = Qt::LeftButton;
        const int middle = Qt::MiddleButton;
        const int back = Qt::BackButton;
        const int secondary = Qt::RightButton;
        QTest::newRow("primary on the thumbnail") << primary << "thumbnail" << "button";
        QTest::newRow("primary on the duration box") << primary << "duration box" << "button";
        QTest::newRow("primary on the title") << primary << "title" << "button";
        QTest::newRow("primary on the channel") << primary << "channel" << "channel";
        QTest::newRow("primary on the date") << primary << "date" << "";
        QTest::newRow("primary on the separator") << primary << "separator" << "";
        QTest::newRow("primary on empty space") << primary << "empty" << "";
        QTest::newRow("middle on the thumbnail") << middle << "thumbnail" << "wheel";
        QTest::newRow("middle on the title") << middle << "title" << "wheel";
        QTest::newRow("middle on the channel") << middle << "channel" << "";
        QTest::newRow("back on the title") << back << "title" << "wheel";
        QTest::newRow("secondary on the thumbnail") << secondary << "thumbnail" << "";
        QTest::newRow("secondary on the title") << secondary << "title" << "";
        QTest::newRow("secondary on the channel") << secondary << "channel" << "";
    }

    // Presses once at the named area and compares both the hooks called and whether the press went
    // on to the row's parent.
    void hitRules()
    {
        QFETCH(int, button);
        QFETCH(QString, area);
        QFETCH(QString, hook);
        VideoProfile profile;
        ShownRow shown;
        VideoItem& row = shown.row;
        row.configure(fixtureVideo(QStringLiteral("cookPasta01")), QStringLiteral("Cooking at Home"));
        layoutIfNeeded(&row);
        QStringList calls;
        // The hooks also note whether they were handed this very row, as a table with many rows
        // has to know which one was pressed.
        row.videoButtonAction = [&](VideoItem* item) { calls.append(item == &row ? "button" : "button of another row"); };
        row.videoWheelAction = [&](VideoItem* item) { calls.append(item == &row ? "wheel" : "wheel of another row"); };
        row.channelAction = [&](VideoItem* item) { calls.append(item == &row ? "channel" : "channel of another row"); };

        // The secondary button goes on to the table, for its context menu.
        bool reachedParent = false;
        struct Watcher : QObject {
            bool* reached;
            bool eventFilter(QObject*, QEvent* event) override
            {
                // A mouse press reaches the parent just when the row and its children ignore it,
                // so seeing one here means the row passed it on.
                if (event->type() == QEvent::MouseButtonPress)
                    *reached = true;
                // False lets the event go on to the window; the watcher merely looks.
                return false;
            }
        } watcher;
        watcher.reached = &reachedParent;
        shown.window.installEventFilter(&watcher);

        press(row, Qt::MouseButton(button), pointIn(row, area));
        QCOMPARE(calls, hook.isEmpty() ? QStringList() : QStringList{hook});
        // Areas without a hook still swallow the press: a primary press on the date calls nothing
        // and must not arrive at the parent either.
        QCOMPARE(reachedParent, button == Qt::RightButton);
    }

    // A row shows the thumbnail of the video it shows now, whatever answers late.
    void thumbnails_data()
    {
        // "reuse" goes through prepareForReuse as a table would, "configure" gives the row its
        // next video directly. The second id decides the picture expected at the end: its own if
        // it starts with "cook", otherwise the default one.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("second");
        QTest::newRow("reused before the first arrived") << "reuse" << "cookPasta01";
        QTest::newRow("configured again before the first arrived") << "configure" << "cookPasta01";
        QTest::newRow("reused for a video without a thumbnail") << "reuse" << "noPicture01";
        QTest::newRow("reused for an id that is not a video's") << "reuse" << "not a video";
    }

    void thumbnails()
    {
        QFETCH(QString, how);
        QFETCH(QString, second);
        VideoProfile profile;
        ThumbnailHost host;
        // Makes the answer for blueNight01 the slow one, so that the row has moved on by the time
        // it arrives.
        host.serve(QStringLiteral("blueNight01"), fixtureColor(QStringLiteral("blueNight01")), 600);
        VideoItem row;

        // Waits for a first picture so that there is something to clear when the next video comes.
        row.configure(fixtureVideo(QStringLiteral("gardenTom01")), QString());
        QVERIFY(QTest::qWaitFor([&] { return shownColor(row) == fixtureColor(QStringLiteral("gardenTom01")); }, 5000));
        // The next video's thumbnail is slow; the row is given a third one before it comes.
        row.configure(fixtureVideo(QStringLiteral("blueNight01")), QString());
        // Compared before the event loop runs again: configure itself has to take the old picture
        // away, not the arrival of the new one.
        QVERIFY2(!shownColor(row).isValid(), "the previous video's thumbnail is still shown");
        // Waits until the request has reached the server. Otherwise the row could move on before
        // anything was under way, and no late answer would put it to the test.
        QVERIFY(QTest::qWaitFor([&] { return host.server.count(QStringLiteral("/vi/blueNight01/mqdefault.jpg")) == 1; }, 5000));
        if (how == QLatin1String("reuse")) {
            row.prepareForReuse();
            // Preparing for reuse drops both the picture and the running request. The "configure"
            // rows skip this block, so there configure alone has to keep the late answer out.
            QVERIFY(row.thumbnailView->image().isNull());
            QVERIFY(!row.thumbnailCacheTask);
        }
        // Ids that do not start with "cook" borrow the other fields of cookSoup003 and differ in
        // the id alone, which is enough to choose the picture. Asking fixtureVideo for an id it
        // does not know would end the run.
        Data::Video next = second.startsWith(QLatin1String("cook")) ? fixtureVideo(second) : fixtureVideo(QStringLiteral("cookSoup003"));
        next.id = second;
        row.configure(next, QString());
        const QColor expected = second.startsWith(QLatin1String("cook")) ? fixtureColor(second) : defaultThumbnailColor();
        QVERIFY(QTest::qWaitFor([&] { return shownColor(row) == expected; }, 5000));
        // Long after the slow answer was due.
        QTest::qWait(900);
        // The second look is the real test: the right colour was there before the wait, and the
        // slow answer must not have replaced it since.
        QCOMPARE(shownColor(row), expected);
    }

    void sameVideoKeepsItsThumbnail()
    {
        VideoProfile profile;
        ThumbnailHost host;
        VideoItem row;
        const Data::Video video = fixtureVideo(QStringLiteral("cookSoup003"));
        row.configure(video, QString());
        QVERIFY(QTest::qWaitFor([&] { return shownColor(row) == fixtureColor(video.id); }, 5000));
        row.configure(video, QString());
        // No waiting between configure and this check, so the picture must be there as soon as
        // configure returns. Clearing it and loading it again later would make rows flicker on a
        // reload.
        QCOMPARE(shownColor(row), fixtureColor(video.id));
    }

    // Titles and channel names come from the network: markup in them is shown as typed.
    void textsArePlain()
    {
        VideoProfile profile;
        ShownRow shown;
        const Data::Video video = fixtureVideo(QStringLiteral("gardenTom01"));
        // The label has to show the tags as they are and "&amp;" as five characters, not as a
        // single ampersand.
        const QString channel = QStringLiteral("<i>Garden</i> &amp; <a href=\"https://example.com\">Diary</a>");
        shown.row.configure(video, channel);
        layoutIfNeeded(&shown.row);
        // The title may be wrapped; its lines joined with blanks give the full text again as long
        // as nothing was cut off.
        QCOMPARE(shown.row.titleLabel->shownLines().join(' '), video.title);
        QCOMPARE(shown.row.channelLabel->text(), channel);
        // QLabel by default guesses from the text whether it is markup, so the plain format has to
        // be set on every label. Walking the children also covers labels added to the row later.
        for (const QLabel* label : shown.row.findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
    }

    // One long title at three widths: 200 and 300 pixels need more than the three lines allowed,
    // so it is cut, while 700 fits it whole into two.
    void titleLines_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << "cookPasta01" << 300 << 1 << false;
        QTest::newRow("longer than three lines") << "cookBread02" << 300 << 3 << true;
        QTest::newRow("narrow column") << "cookBread02" << 200 << 3 << true;
        QTest::newRow("wide column") << "cookBread02" << 700 << 2 << false;
    }

    void titleLines()
    {
        QFETCH(QString, id);
        QFETCH(int, width);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        VideoProfile profile;
        ShownRow shown(width);
        const Data::Video video = fixtureVideo(id);
        shown.row.configure(video, QString());
        layoutIfNeeded(&shown.row);
        const QStringList shownLines = shown.row.titleLabel->shownLines();
        QCOMPARE(shownLines.size(), lines);
        // A cut title ends in an ellipsis, the single character U+2026, and an uncut one must not.
        QCOMPARE(shownLines.last().endsWith(QChar(0x2026)), cut);
        // The label is just as high as its lines: a title of one line takes one line spacing and
        // reserves nothing for the other two.
        QCOMPARE(shown.row.titleLabel->height(), lines * shown.row.titleLabel->fontMetrics().lineSpacing());
        // However wide the column, three title lines stay clear of the bottom line.
        const QRect picture = shown.row.thumbnailView->geometry();
        // Uses the room for three lines even if this title has one, so the check holds for the
        // tallest title at this width.
        const int threeLines = 3 * shown.row.titleLabel->fontMetrics().lineSpacing();
        QVERIFY(picture.bottom() + 12 + threeLines < shown.row.channelLabel->geometry().top());
        // 0.5625 is 9 / 16, so a picture 280 wide may be 158 high, which is 157.5 rounded.
        QVERIFY(picture.height() <= qRound(picture.width() * 0.5625));
        // Narrow columns keep the full 16:9 height. A picture 700 wide would need 394 pixels, more
        // than the 270 of the window, so in a wide column it may be lower to leave room for the
        // title.
        if (width <= 300)
            QCOMPARE(picture.height(), qRound(picture.width() * 0.5625));
    }

    // The two boxes come and go independently: a video can have a duration with or without being
    // watched, and one without a duration hides that box.
    void boxes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<bool>("duration");
        QTest::newRow("unwatched") << "cookPasta01" << false << true;
        QTest::newRow("watched") << "cookBread02" << true << true;
        QTest::newRow("no duration") << "gardenRose3" << false << false;
    }

    void bottomLine_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("whileHidden");
        const QString longer = QStringLiteral("Piano Lessons at Home Daily");
        // Runs the four cases twice, filled while visible and filled while hidden, which makes
        // eight rows. Both have to end in the same layout.
        for (bool before : {false, true}) {
            // The table fills a row it reuses while the row is hidden, then shows it again.
            const char* when = before ? ", filled while hidden" : "";
            QTest::addRow("short name, two columns%s", when) << "Piano Lessons" << 300 << true << before;
            QTest::addRow("longer name, two columns%s", when) << longer << 300 << true << before;
            QTest::addRow("name longer than the line%s", when)
                << "Piano Lessons for Beginners and Everyone Else at Home" << 300 << false << before;
            QTest::addRow("longer name, narrow column%s", when) << longer << 200 << false << before;
        }
    }

    // The date keeps its own width; the channel name takes the rest of the line and is cut only
    // where the line has no more room, never overlapping the date.
    void bottomLine()
    {
        QFETCH(QString, channel);
        QFETCH(int, width);
        QFETCH(bool, whole);
        QFETCH(bool, whileHidden);
        VideoProfile profile;
        ShownRow shown(width);
        VideoItem& row = shown.row;
        // A hidden widget is not laid out like a visible one, so widths worked out during
        // configure could be out of date when the row appears.
        if (whileHidden)
            row.hide();
        row.configure(fixtureVideo(QStringLiteral("cookPasta01")), channel);
        row.show();
        // Lets the event loop do the layout, without layoutIfNeeded as in the other tests: the row
        // has to arrive at the right widths on its own after being shown.
        QTest::qWait(50);
        const QRect name = row.channelLabel->geometry();
        const QRect date = row.publishedLabel->geometry();
        QVERIFY(date.width() >= row.publishedLabel->fontMetrics().horizontalAdvance(row.publishedLabel->text()));
        // right() is the last pixel inside the rectangle. In a row 300 wide the date ends at pixel
        // 295, which leaves 4 free pixels.
        QCOMPARE(date.right(), row.width() - 5);
        // Holds for short and cut names alike. A cut name has to fill the line exactly, as checked
        // below: if it ends at pixel 200, the date starts at 207, with 6 free pixels between them.
        QVERIFY(name.right() + 6 <= date.left());
        // The width the name would need without being cut.
        const int natural = row.channelLabel->fontMetrics().horizontalAdvance(channel);
        if (whole)
            QVERIFY2(name.width() >= natural, qPrintable(QStringLiteral("%1 < %2").arg(name.width()).arg(natural)));
        else
            QCOMPARE(name.right() + 7, date.left());
    }

    void boxes()
    {
        QFETCH(QString, id);
        QFETCH(bool, watched);
        QFETCH(bool, duration);
        VideoProfile profile;
        ShownRow shown;
        const Data::Video video = fixtureVideo(id);
        shown.row.configure(video, QString());
        layoutIfNeeded(&shown.row);
        QCOMPARE(shown.row.watchedLabel->isVisible(), watched);
        QCOMPARE(shown.row.durationLabel->isVisible(), duration);
        // Compared for hidden boxes too, so a row whose video has no duration must not keep other
        // text in its box.
        QCOMPARE(shown.row.durationLabel->textField()->text(), video.duration);
        const QRect picture = shown.row.thumbnailView->geometry();
        // Both boxes lie inside the picture, 6 pixels from its edges: the watched box at the top
        // left, the duration at the bottom right.
        if (watched)
            QCOMPARE(shown.row.watchedLabel->geometry().topLeft(), picture.topLeft() + QPoint(6, 6));
        if (duration)
            QCOMPARE(shown.row.durationLabel->geometry().bottomRight(), picture.bottomRight() - QPoint(6, 6));
    }

    // The same day, 10 March 2024, in both rows: the locale decides the order, the separators and
    // the leading zeros, while the year has two digits in both.
    void dates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("United States") << "en_US" << "3/10/24";
        QTest::newRow("Germany") << "de_DE" << "10.03.24";
    }

    void dates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // A QLocale made without a name is a copy of the current default, kept here to be put
        // back.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        // Midday in UTC: the same date in every time zone the tests run in.
        const QString shown = publishedText(QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC));
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the other locale set for the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(shown, text);
    }

    // One label is underlined at a time, across rows, also when the row that had it is gone.
    void underlining()
    {
        VideoProfile profile;
        QWidget window;
        window.resize(300, 560);
        VideoItem first(&window);
        // On the heap so that the test can destroy this row halfway through. Declared after the
        // window, it is also gone before the window deletes its remaining children.
        auto second = std::make_unique<VideoItem>(&window);
        // Directly below the first row's half of the 560 pixel window.
        second->move(0, 280);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        enter(first.titleLabel);
        QVERIFY(underlined(first.titleLabel));
        QVERIFY(!underlined(first.channelLabel));
        // Straight into the other row's channel title: its own exit never reported.
        enter(second->channelLabel);
        QVERIFY(!underlined(first.titleLabel));
        QVERIFY(underlined(second->channelLabel));
        // The shared pointer names the label underlined last, which is how one row can clear the
        // underline in another. The cast is there because QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(VideoItemBase::underlinedLabel.data(), static_cast<QLabel*>(second->channelLabel));

        // Destroys the row whose label is underlined. The shared pointer must not keep pointing at
        // it, or the next enter would touch a deleted label.
        second.reset();
        // Entering the thumbnail underlines nothing, so the shared pointer has to be null
        // afterwards.
        enter(first.thumbnailView);
        QVERIFY(!underlined(first.titleLabel));
        QVERIFY(!underlined(first.channelLabel));
        QVERIFY(VideoItemBase::underlinedLabel.isNull());

        enter(first.channelLabel);
        QVERIFY(underlined(first.channelLabel));
        // The ordinary way out: the label gets its own Leave and drops the underline.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(first.channelLabel, &leave);
        QVERIFY(!underlined(first.channelLabel));
        enter(first.titleLabel);
        // A row taken for reuse gets no Leave, so prepareForReuse has to remove the underline, or
        // the next video would appear with its title underlined.
        first.prepareForReuse();
        QVERIFY(!underlined(first.titleLabel));
    }
};

QTEST_MAIN(tst_VideoItem)
#include "tst_VideoItem.moc"
