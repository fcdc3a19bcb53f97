/*
 * Drives a search field with simulated keys, clicks and direct calls, then checks which texts
 * reach the registered controller, when they get there and what the field's searching flag says
 * afterwards. The debounce rows spell actions as short step strings, which Field::run turns into
 * events on the widgets. Searches travel through the static SearchControllers registry into a
 * Recorder, whose list is compared with the expected one. Each test builds its TreeProfile first,
 * so the profile outlives the views and recorders declared after it.
 */
#include <QtTest>

#include "TreeFixture.h"

#include "toolkit/ImageButton.h"
#include "tree/SearchControllers.h"
#include "tree/SearchView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace quenlark;
using namespace tree_test;

namespace {

// Keeps texts in call order, empty ones included, so one list comparison checks the number, order
// and content of the searches.
class Recorder : public QObject, public Searchable {
public:
    QStringList texts;
    void search(const QString& text) override { texts.append(text); }
};

// Records the keys its children pass on.
class KeyParent : public QWidget {
public:
    // A key lands here only when the child it was sent to leaves it ignored, because Qt then
    // offers the event to the parent widget.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

// The extra 250 ms gives the debounce timer room to fire before a wait ends. With a debounce of
// half a second this makes 750 ms.
constexpr int pastDebounce = SearchView::debounceMsecs + 250;

struct Field {
    Field(SearchTarget target = SearchTarget::mixed)
    {
        view.searchTarget = target;
        // Parented before parent.show(), which then shows the view too; a child added to a visible
        // parent would stay hidden until shown itself.
        view.setParent(&parent);
        parent.resize(300, 30);
        view.resize(300, 30);
        parent.show();
        // The recorder listens on mixed, the constructor's default target, so a
        // default-constructed Field reports its searches there.
        SearchControllers::set(SearchTarget::mixed, &recorder);
    }

    // keyClicks produces textEdited as a user would, while setText emits only textChanged; that is
    // how rows separate user edits from changes by code. The numbers given to mid() are the prefix
    // lengths, so "set:" alone sets an empty text. An unknown step marks the test failed but
    // returns only from this function.
    void run(const QString& step)
    {
        if (step.startsWith(QLatin1String("type:")))
            QTest::keyClicks(view.textView, step.mid(5));
        else if (step == QLatin1String("backspace"))
            QTest::keyClick(view.textView, Qt::Key_Backspace);
        else if (step.startsWith(QLatin1String("set:")))
            view.textView->setText(step.mid(4));
        else if (step == QLatin1String("button"))
            QTest::mouseClick(view.clearButton, Qt::LeftButton);
        else if (step == QLatin1String("escape"))
            QTest::keyClick(view.textView, Qt::Key_Escape);
        else if (step == QLatin1String("clear"))
            view.clear();
        else if (step == QLatin1String("wait"))
            QTest::qWait(pastDebounce);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }

    // Must stay declared before view: members are destroyed in reverse, so view detaches itself
    // first. Otherwise the parent would try to delete a child that is not on the heap.
    KeyParent parent;
    SearchView view;
    Recorder recorder;
};

} // namespace

class tst_SearchView : public QObject {
    Q_OBJECT

private slots:
    // Only the user's edits are searched, half a second after the last one; clearing searches at once.
    void debounce_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("searched");
        QTest::addColumn<bool>("flag");
        QTest::newRow("three letters typed quickly") << QStringList{"type:abc"} << QStringList{"abc"} << true;
        QTest::newRow("deleting the whole text by typing")
            << QStringList{"type:ab", "wait", "backspace", "backspace"} << QStringList{"ab", ""} << false;
        // The field passes through a, ab, a and ab again; only the last text is expected, as each
        // edit restarts the wait.
        QTest::newRow("changed and back within half a second")
            << QStringList{"type:ab", "backspace", "type:b"} << QStringList{"ab"} << true;
        // Between the two searches the field is briefly empty, but not long enough to be searched.
        // Expecting "a" twice rules out skipping a text equal to the last one searched.
        QTest::newRow("the same text again is searched again")
            << QStringList{"type:a", "wait", "backspace", "type:a"} << QStringList{"a", "a"} << true;
        QTest::newRow("text set by code") << QStringList{"set:xyz"} << QStringList{} << false;
        QTest::newRow("clear button on a non-empty field") << QStringList{"set:xyz", "button"} << QStringList{""} << false;
        QTest::newRow("clear button on an empty field") << QStringList{"button"} << QStringList{} << false;
        QTest::newRow("escape clears") << QStringList{"type:ab", "wait", "escape"} << QStringList{"ab", ""} << false;
        QTest::newRow("clear while an edit waits drops the edit")
            << QStringList{"type:ab", "clear"} << QStringList{""} << false;
        // Unlike clear(), emptying by setText sends no empty search; it only cancels the waiting
        // "ab".
        QTest::newRow("emptied by code while an edit waits drops the edit")
            << QStringList{"type:ab", "set:"} << QStringList{} << false;
        // The flag was true after "ab" and must drop although no further search is sent.
        QTest::newRow("emptied by code after a search") << QStringList{"type:ab", "wait", "set:"} << QStringList{"ab"}
                                                       << false;
    }

    void debounce()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, searched);
        QFETCH(bool, flag);
        TreeProfile tree({}, false);
        Field field;
        for (const QString& step : steps)
            field.run(step);
        // Lets a last pending edit through, and also exposes one that should have been dropped:
        // after "type:ab", "clear" a surviving timer would add "ab" behind the empty text.
        QTest::qWait(pastDebounce);
        QCOMPARE(field.recorder.texts, searched);
        QCOMPARE(field.view.searching, flag);
    }

    void timing()
    {
        TreeProfile tree({}, false);
        Field field;
        QElapsedTimer clock;
        // Started before the first key, so typing time counts towards the lower bound checked
        // below.
        clock.start();
        QTest::keyClicks(field.view.textView, QStringLiteral("abc"));
        QTest::qWait(SearchView::debounceMsecs - 150);
        QVERIFY(field.recorder.texts.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !field.recorder.texts.isEmpty(); }, 2000));
        QVERIFY(clock.elapsed() >= SearchView::debounceMsecs);
        QCOMPARE(field.recorder.texts, QStringList{"abc"});

        field.view.clear();
        // Compared without any wait, so the empty search has to happen inside clear() itself.
        QCOMPARE(field.recorder.texts, (QStringList{"abc", ""}));
    }

    // Each field keeps its own flag, whether or not a controller is registered for its target;
    // another field's flag is left alone.
    void targets_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("reached");
        // A recorder is registered even for none, so it is the target, not a lack of controllers,
        // that keeps the text from arriving. The flag still turns on.
        QTest::newRow("none reaches nobody") << int(SearchTarget::none) << true << "abc" << false << true << false;
        QTest::newRow("target without a controller") << int(SearchTarget::folder) << false << "abc" << false << true << false;
        QTest::newRow("tree target") << int(SearchTarget::channel) << true << "abc" << false << true << true;
        QTest::newRow("tree target, empty text") << int(SearchTarget::channel) << true << "" << true << false << true;
        QTest::newRow("video list") << int(SearchTarget::video) << true << "abc" << false << true << true;
    }

    void targets()
    {
        QFETCH(int, target);
        QFETCH(bool, registered);
        QFETCH(QString, text);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(bool, reached);
        TreeProfile tree({}, false);
        SearchView view;
        view.searchTarget = SearchTarget(target);
        SearchView other;
        other.searchTarget = SearchTarget::mixed;
        other.searching = !before;
        Recorder recorder;
        Recorder elsewhere;
        if (registered) {
            SearchControllers::set(SearchTarget(target), &recorder);
            // No row uses mixed as its own target, so anything recorded here was delivered to the
            // wrong controller.
            SearchControllers::set(SearchTarget::mixed, &elsewhere);
        }
        view.searching = before;
        // Calling search() directly bypasses the debounce, so the results can be checked at once.
        view.search(text);
        QCOMPARE(view.searching, after);
        QCOMPARE(other.searching, !before);
        QCOMPARE(recorder.texts, reached ? QStringList{text} : QStringList{});
        QVERIFY(elsewhere.texts.isEmpty());
    }

    void registry()
    {
        TreeProfile tree({}, false);
        SearchView view;
        view.searchTarget = SearchTarget::channel;
        Recorder first;
        auto* second = new Recorder;
        SearchControllers::set(SearchTarget::channel, &first);
        // A target holds one controller: the later registration replaces the earlier.
        SearchControllers::set(SearchTarget::channel, second);
        view.search("a");
        QVERIFY(first.texts.isEmpty());
        QCOMPARE(second->texts, QStringList{"a"});
        // A controller that is gone is not called.
        delete second;
        view.search("b");
        // The lookup must give null after the deletion, and the replaced first recorder must not
        // step back in.
        QVERIFY(!SearchControllers::controller(SearchTarget::channel));
        QVERIFY(first.texts.isEmpty());
    }

    // Escape is the field's own (clear), other keys behave as in any field.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passedOn");
        QTest::addColumn<QString>("left");
        QTest::newRow("escape") << int(Qt::Key_Escape) << "abc" << false << "";
        // Escape is swallowed even when there is nothing to clear.
        QTest::newRow("escape on an empty field") << int(Qt::Key_Escape) << "" << false << "";
        QTest::newRow("return") << int(Qt::Key_Return) << "abc" << true << "abc";
        QTest::newRow("up arrow") << int(Qt::Key_Up) << "abc" << true << "abc";
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, passedOn);
        QFETCH(QString, left);
        TreeProfile tree({}, false);
        Field field;
        field.view.textView->setText(text);
        QTest::keyClick(field.view.textView, Qt::Key(key));
        QCOMPARE(field.parent.keys.contains(key), passedOn);
        QCOMPARE(field.view.textView->text(), left);
    }

    void looks()
    {
        TreeProfile tree({}, false);
        SearchView view;
        QCOMPARE(view.searchTarget, SearchTarget::none);
        QCOMPARE(view.textView->placeholderText(), QStringLiteral("Search"));
        QVERIFY(!view.textView->hasFrame());
        view.resize(240, 30);
        view.show();
        // Lets pending show and resize events run before the geometry is read.
        QCoreApplication::processEvents();
        QCOMPARE(view.iconView->geometry(), QRect(0, 0, 30, 30));
        QCOMPARE(view.clearButton->geometry(), QRect(210, 0, 30, 30));
        QCOMPARE(view.textView->geometry().left(), 30);
        // QRect::right() is left + width - 1, so 209 is the last column before the button at 210.
        // The text field fills the 180 pixels between the two 30-pixel squares.
        QCOMPARE(view.textView->geometry().right(), 209);
    }
};

// Supplies main() with the application object widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_SearchView)
#include "tst_SearchView.moc"
