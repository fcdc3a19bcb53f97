/*
 * Checks constraint layout by pinning widgets to each other or to their superview, running the
 * layout and comparing geometry with figures worked out by hand. A pin call creates a Constraint
 * that is stored on a widget and named after its first argument, and constraint() finds it again
 * by view and kind. Geometry is only meaningful after a layout pass: layoutIfNeeded() forces one
 * for trees that are not shown, while shown windows get theirs through the event loop. Later tests
 * change, animate or delete parts of a finished layout and look at the frames again.
 */
#include <QtTest>

#include "support/TempProfile.h"
#include "toolkit/Layout.h"
#include "toolkit/TextBox.h"
#include "toolkit/View.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

using namespace quenlark;

// Builds constraints for `view` inside `container` (300 x 200) and returns the expected frame.
using Builder = std::function<QRect(QWidget* container, QWidget* view, QWidget* sibling)>;
// Lets QTest store a Builder in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Builder)

class tst_Layout : public QObject {
    Q_OBJECT

private:
    // A container of 300 x 200 with two subviews, not shown: layoutIfNeeded() lays it out.
    struct Tree {
        // Held by value, while the two subviews are its heap children and are deleted with it. A
        // test may delete one earlier, since a deleted child removes itself from its parent.
        View container;
        QWidget* view;
        QWidget* sibling;
        Tree()
        {
            container.resize(300, 200);
            view = new QWidget(&container);
            sibling = new QWidget(&container);
        }
    };

private slots:
    void identifiersNameTheReceiver()
    {
        TempProfile profile;
        Tree tree;
        // The pair shares one constraint. It is named after the first argument and owned by the
        // container, the superview of both.
        Constraint* top = pinTop(tree.view, tree.sibling, 4);
        QVERIFY(top);
        QCOMPARE(top->identifier(), viewHash(tree.view) + "-top");
        QCOMPARE(top->owner(), &tree.container);
        QCOMPARE(constraint(tree.view, ConstraintKind::top), top);
        // The other view of the pair has no constraint of its own under that name.
        QCOMPARE(constraint(tree.sibling, ConstraintKind::top), nullptr);
        QCOMPARE(constraint(tree.sibling, ConstraintKind::bottom), nullptr);
    }

    void lookupTakesOwnThenSuperviewsFirstMatch_data()
    {
        QTest::addColumn<int>("kind");
        // A key into the `made` table of the test; an empty string stands for no constraint found.
        QTest::addColumn<QString>("expected");
        QTest::newRow("width lives on the view") << int(ConstraintKind::width) << "width";
        QTest::newRow("top lives on the superview") << int(ConstraintKind::top) << "top";
        QTest::newRow("equal right comes before at-most right") << int(ConstraintKind::right) << "right equal";
        QTest::newRow("centre never made") << int(ConstraintKind::centerX) << "";
    }

    void lookupTakesOwnThenSuperviewsFirstMatch()
    {
        TempProfile profile;
        QFETCH(int, kind);
        QFETCH(QString, expected);
        Tree tree;
        QHash<QString, Constraint*> made;
        made["width"] = pinWidth(tree.view, 40);
        made["top"] = pinTop(tree.view, nullptr, 0);
        // Made before the at-most constraint on the same edge. Both are right constraints of the
        // view, and the lookup must return the first one, so swapping these two lines would change
        // the result.
        made["right equal"] = pinRight(tree.view, nullptr, -10);
        made["right at most"] = pinRightLessThanOrEqualTo(tree.view, tree.sibling, -6);
        // A width of the same name on the superview must not hide the view's own.
        Constraint::make(&tree.container, Constraint::Attribute::width, Constraint::Relation::equal, nullptr,
                         Constraint::Attribute::width, 1, 300, viewHash(tree.view) + "-width");
        Constraint* found = constraint(tree.view, ConstraintKind(kind));
        // The empty key was never inserted, so value() gives nullptr for the row where the lookup
        // must fail.
        QCOMPARE(found, made.value(expected, nullptr));
    }

    void lookupMissesViewsPinnedOutsideTheirSuperview()
    {
        TempProfile profile;
        View root;
        auto* left = new QWidget(&root);
        auto* right = new QWidget(&root);
        auto* inner = new QWidget(left);
        auto* other = new QWidget(right);
        // `inner` and `other` have different parents, so the constraint goes to `root`, their
        // nearest common ancestor. The lookup tries only `inner` and its direct superview `left`,
        // and so misses it.
        Constraint* c = pinLeft(inner, other, 8);
        QVERIFY(c);
        QCOMPARE(c->owner(), &root);
        QCOMPARE(constraint(inner, ConstraintKind::left), nullptr);

        // Without a superview there is nothing to search but the view itself.
        QWidget loose;
        // A height involves no other view, so it can be stored on the widget itself and works
        // without a parent.
        QVERIFY(pinHeight(&loose, 12));
        QCOMPARE(constraint(&loose, ConstraintKind::height)->constant(), 12.0);
        QCOMPARE(constraint(&loose, ConstraintKind::top), nullptr);
    }

    void constraintsPlaceViews_data()
    {
        QTest::addColumn<Builder>("build");
        // Offsets are added to the superview's edge, so insets at the right and bottom are
        // negative. Width is 300 - 40 - 20 = 240 and height 200 - 30 - 10 = 160.
        QTest::newRow("four edges with insets") << Builder([](QWidget*, QWidget* v, QWidget*) {
            pinTop(v, nullptr, 10);
            pinLeft(v, nullptr, 20);
            pinBottom(v, nullptr, -30);
            pinRight(v, nullptr, -40);
            return QRect(20, 10, 240, 160);
        });
        // The right edge is at 300 - 6 = 294 and the bottom at 200 - 5 = 195, so the origin is 294
        // - 50 = 244 and 195 - 20 = 175.
        QTest::newRow("fixed size from the bottom right") << Builder([](QWidget*, QWidget* v, QWidget*) {
            pinBottom(v, nullptr, -5);
            pinRight(v, nullptr, -6);
            pinWidth(v, 50);
            pinHeight(v, 20);
            return QRect(244, 175, 50, 20);
        });
        // The centre is (150 + 10, 100 - 20) = (160, 80); taking off half of 100 x 40 gives the
        // origin (110, 60).
        QTest::newRow("centred with offsets") << Builder([](QWidget*, QWidget* v, QWidget*) {
            pinCenterX(v, 10);
            pinCenterY(v, -20);
            pinWidth(v, 100);
            pinHeight(v, 40);
            return QRect(110, 60, 100, 40);
        });
        // With a sibling given, top is measured from the sibling's bottom: 29 + 1 = 30, which
        // leaves 200 - 30 = 170 of height.
        QTest::newRow("below a sibling, to the bottom") << Builder([](QWidget*, QWidget* v, QWidget* s) {
            pinTop(s, nullptr, 0);
            pinLeft(s, nullptr, 0);
            pinRight(s, nullptr, 0);
            pinHeight(s, 29);
            pinTop(v, s, 1);
            pinLeft(v, nullptr, 0);
            pinRight(v, nullptr, 0);
            pinBottom(v, nullptr, 0);
            return QRect(0, 30, 300, 170);
        });
        // With a sibling given, right is measured from the sibling's left edge: 300 - 46 = 254,
        // less 8 is 246.
        QTest::newRow("left of a sibling at the right edge") << Builder([](QWidget*, QWidget* v, QWidget* s) {
            pinRight(s, nullptr, 0);
            pinWidth(s, 46);
            pinTop(s, nullptr, 0);
            pinBottom(s, nullptr, 0);
            pinRight(v, s, -8);
            pinLeft(v, nullptr, 0);
            pinTop(v, nullptr, 0);
            pinHeight(v, 10);
            return QRect(0, 0, 246, 10);
        });
        // No width or height is pinned, so the label's size hint supplies both. Top and bottom are
        // rounded separately: a hint 15 high spans 92.5 to 107.5, which becomes 93 to 108.
        QTest::newRow("size from the size hint") << Builder([](QWidget* c, QWidget* v, QWidget*) {
            auto* label = new QLabel(QStringLiteral("Some label text"), c);
            delete v;
            pinLeft(label, nullptr, 12);
            pinCenterY(label, 0);
            const QSize hint = label->sizeHint();
            const int top = qRound(100 - hint.height() / 2.0);
            return QRect(12, top, hint.width(), qRound(100 + hint.height() / 2.0) - top);
        });
    }

    void constraintsPlaceViews()
    {
        TempProfile profile;
        QFETCH(Builder, build);
        Tree tree;
        // The size hint row deletes this view, which clears the QPointer; the label found in the
        // container is then measured instead.
        QPointer<QWidget> view(tree.view);
        // The builder has to run before the layout, as it creates the constraints the layout
        // solves.
        const QRect expected = build(&tree.container, tree.view, tree.sibling);
        layoutIfNeeded(&tree.container);
        QWidget* placed = view ? view.data() : tree.container.findChild<QLabel*>();
        QCOMPARE(placed->geometry(), expected);
    }

    void shownViewsFollowTheirSuperview()
    {
        TempProfile profile;
        View window;
        auto* bar = new QWidget(&window);
        auto* content = new QWidget(&window);
        pinTop(bar, nullptr, 0);
        pinLeft(bar, nullptr, 0);
        pinRight(bar, nullptr, 0);
        pinHeight(bar, 29);
        pinTop(content, bar, 0);
        pinLeft(content, nullptr, 0);
        pinRight(content, nullptr, 0);
        pinBottom(content, nullptr, 0);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The bar takes 29, so the content keeps 300 - 29 = 271; after the resize below it keeps
        // 350 - 29 = 321.
        QCOMPARE(content->geometry(), QRect(0, 29, 400, 271));
        window.resize(500, 350);
        // No explicit layout call follows the resize, so the check retries while the event loop
        // runs.
        QTRY_COMPARE(content->geometry(), QRect(0, 29, 500, 321));
    }

    void changedConstantMovesViews()
    {
        TempProfile profile;
        Tree tree;
        QWidget* header = tree.sibling;
        QWidget* content = tree.view;
        pinTop(header, nullptr, 0);
        pinLeft(header, nullptr, 0);
        pinRight(header, nullptr, 0);
        Constraint* height = pinHeight(header, 29);
        pinTop(content, header, 0);
        pinLeft(content, nullptr, 0);
        pinRight(content, nullptr, 0);
        pinBottom(content, nullptr, 0);
        layoutIfNeeded(&tree.container);
        QCOMPARE(content->geometry(), QRect(0, 29, 300, 171));

        // Found again by kind, and applied at once without an event loop.
        QCOMPARE(constraint(header, ConstraintKind::height), height);
        // There is no layoutIfNeeded() after this: setConstant() itself must bring the frames up
        // to date, also for the content pinned below the header.
        height->setConstant(0);
        QCOMPARE(header->height(), 0);
        QCOMPARE(content->geometry(), QRect(0, 0, 300, 200));

        // A banner hidden behind the top edge slides down as its top constant changes.
        Constraint* top = constraint(content, ConstraintKind::top);
        // The bottom stays pinned to the container, so moving the top up by 30 stretches the
        // content to 230 instead of shifting it.
        top->setConstant(-30);
        QCOMPARE(content->geometry(), QRect(0, -30, 300, 230));
    }

    void animatedConstantArrivesAndLastAnimationWins()
    {
        TempProfile profile;
        Tree tree;
        pinLeft(tree.view, nullptr, 0);
        pinTop(tree.view, nullptr, 0);
        pinWidth(tree.view, 46);
        pinHeight(tree.view, 100);
        Constraint* left = constraint(tree.view, ConstraintKind::left);
        layoutIfNeeded(&tree.container);

        bool firstDone = false, secondDone = false;
        // Long enough to be still running when the next animation replaces it. Its callback must
        // then not be called, although the constant did start to move.
        left->animateConstant(-46, 2000, [&] { firstDone = true; });
        QVERIFY(left->isAnimating());
        left->animateConstant(100, 150, [&] { secondDone = true; });
        QTRY_VERIFY(secondDone);
        QVERIFY(!firstDone);
        QCOMPARE(left->constant(), 100.0);
        QCOMPARE(tree.view->x(), 100);
        // Gives a late callback of the replaced animation a chance to show up before the last
        // check.
        QTest::qWait(50);
        QVERIFY(!firstDone);
    }

    void atMostRelationSqueezesTheLessResistantView_data()
    {
        // A negative overflow means spare room. In the rows with exact losses, the two losses add
        // up to the overflow, or to 0 when there is room.
        QTest::addColumn<int>("overflow"); // how much wider the pair is than the cell
        QTest::addColumn<float>("titleResistance");
        QTest::addColumn<float>("buttonResistance");
        QTest::addColumn<int>("titleLoss");
        QTest::addColumn<int>("buttonLoss");
        QTest::newRow("room enough") << -10 << 250.f << 750.f << 0 << 0;
        QTest::newRow("title truncated, button whole") << 40 << 250.f << 750.f << 40 << 0;
        QTest::newRow("weaker button squeezed, title whole") << 40 << 750.f << 250.f << 0 << 40;
        // -1: the button is squeezed to nothing and the title loses the rest.
        QTest::newRow("button gone, title truncated") << 400 << 750.f << 250.f << -1 << -1;
    }

    void atMostRelationSqueezesTheLessResistantView()
    {
        TempProfile profile;
        QFETCH(int, overflow);
        QFETCH(float, titleResistance);
        QFETCH(float, buttonResistance);
        QFETCH(int, titleLoss);
        QFETCH(int, buttonLoss);
        View cell;
        auto* label = new QLabel(QStringLiteral("A channel title that is long enough"), &cell);
        auto* button = new QPushButton(QStringLiteral("Restore"), &cell);
        const int titleHint = label->sizeHint().width();
        const int buttonHint = button->sizeHint().width();
        // With hints of 200 and 80 and an overflow of 40 the cell is 200 + 6 + 80 - 40 = 246 wide,
        // so the pair has to give up exactly 40.
        const int width = titleHint + 6 + buttonHint - overflow;
        // An overflow of 400 could make the width tiny or negative, so it is held at 60 or more.
        // The pair then no longer lacks exactly 400, which is why that row uses -1 instead of
        // exact losses.
        cell.resize(qMax(width, 60), 30);
        pinLeft(label, nullptr, 0);
        pinCenterY(label, 0);
        pinRight(button, nullptr, 0);
        pinCenterY(button, 0);
        setCompressionResistance(button, Qt::Horizontal, buttonResistance);
        pinRightLessThanOrEqualTo(label, button, -6);
        setCompressionResistance(label, Qt::Horizontal, titleResistance);
        layoutIfNeeded(&cell);

        // QRect::right() is x + width - 1, so 1 is added to get the real edge.
        QCOMPARE(button->geometry().right() + 1, cell.width());
        // An inequality, because the gap may be wider than 6 when there is room enough.
        QVERIFY(label->geometry().right() + 1 <= button->x() - 6);
        if (titleLoss >= 0) {
            QCOMPARE(label->width(), titleHint - titleLoss);
            QCOMPARE(button->width(), buttonHint - buttonLoss);
        } else {
            // The button keeps its right edge but has no width left, so the label can reach to 6
            // before the end of the cell.
            QCOMPARE(button->width(), 0);
            QCOMPARE(label->width(), cell.width() - 6);
        }
    }

    // A list refills a reused cell while it is hidden, when a label's new text asks its cell for
    // no layout: shown again, the cell lays out for the new texts.
    void textsChangedWhileHiddenAreLaidOutWhenShown()
    {
        TempProfile profile;
        QWidget window;
        window.resize(300, 40);
        auto* cell = new View(&window);
        cell->resize(300, 40);
        auto* title = new QLabel(QStringLiteral("Title"), cell);
        auto* date = new QLabel(QStringLiteral("Date"), cell);
        pinLeft(title, nullptr, 4);
        pinCenterY(title, 0);
        pinRight(date, nullptr, -4);
        pinCenterY(date, 0);
        pinRightLessThanOrEqualTo(title, date, -6);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Settles the frames for the short texts first, so the later checks can pass only if a new
        // layout took place.
        layoutIfNeeded(cell);

        cell->hide();
        // Both texts must change between hide() and show(): this is the state in which the labels
        // do not trigger a layout of the cell.
        title->setText(QStringLiteral("A longer channel title"));
        date->setText(QStringLiteral("26 Dec 2026"));
        cell->show();
        // Lets the layout work queued by show() run before the frames are read.
        QCoreApplication::processEvents();
        QCOMPARE(title->width(), title->sizeHint().width());
        QCOMPARE(date->width(), date->sizeHint().width());
        QCOMPARE(date->geometry().right() + 1, cell->width() - 4);
    }

    void fittingSizeComesFromConstraints()
    {
        TempProfile profile;
        // A column whose height is the chain of its rows.
        View column;
        QWidget* previous = nullptr;
        for (int i = 0; i < 3; ++i) {
            auto* row = new QWidget(&column);
            // `previous` is null for the first row, which pins it to the column's top; the others
            // hang 20 below the row before them.
            pinTop(row, previous, 20);
            pinLeft(row, nullptr, 20);
            pinWidth(row, 100);
            pinHeight(row, 18);
            previous = row;
        }
        pinBottom(previous, nullptr, -20);
        // Width is 20 + 100, with no right margin since no row pins its right edge. Height is 20 +
        // 3 * 38 = 134, the last 20 coming from the bottom pin.
        QCOMPARE(column.sizeHint(), QSize(120, 20 + 3 * (18 + 20)));

        // The badge is 1.3 times its text, and keeps the text centred.
        View thumbnail;
        thumbnail.resize(160, 90);
        auto* box = new TextBox(&thumbnail);
        box->text = QStringLiteral("12:34");
        box->textField()->setText(box->text);
        pinRight(box, nullptr, -4);
        pinBottom(box, nullptr, -4);
        layoutIfNeeded(&thumbnail);
        const QSize field = box->textField()->sizeHint();
        // Only two edges are pinned, so the box takes its size from its text: a field of 30 x 10
        // would give 39 x 13.
        QCOMPARE(box->width(), qRound(field.width() * 1.3));
        QCOMPARE(box->height(), qRound(field.height() * 1.3));
        QCOMPARE(box->geometry().right() + 1, 156);
        // Centres are whole pixels, so odd and even widths can differ by one even when the text is
        // centred.
        QVERIFY(qAbs(box->textField()->geometry().center().x() - box->rect().center().x()) <= 1);

        // An empty text still gives a small box.
        auto* empty = new TextBox(&thumbnail);
        pinLeft(empty, nullptr, 0);
        pinTop(empty, nullptr, 0);
        layoutIfNeeded(&thumbnail);
        QCOMPARE(empty->height(), qRound(empty->textField()->sizeHint().height() * 1.3));
    }

    void bordersFollowTheirSidesAndRecolourTogether()
    {
        TempProfile profile;
        View view;
        view.resize(200, 100);
        auto* other = new QWidget(&view);
        other->setObjectName(QStringLiteral("Other"));
        // The three calls add two borders, one and none. A repeated side gets a second border view
        // instead of reusing the first, hence two tops and one left below.
        addBorder(&view, Qt::red, {BorderSide::top, BorderSide::left}, 1);
        addBorder(&view, Qt::red, {BorderSide::top}, 1);
        addBorder(&view, Qt::red, {}, 1);
        layoutIfNeeded(&view);

        const auto tops = view.findChildren<QWidget*>(QStringLiteral("TopBorder"), Qt::FindDirectChildrenOnly);
        const auto lefts = view.findChildren<QWidget*>(QStringLiteral("LeftBorder"), Qt::FindDirectChildrenOnly);
        QCOMPARE(tops.size(), 2);
        QCOMPARE(lefts.size(), 1);
        QCOMPARE(tops[0]->geometry(), QRect(0, 0, 200, 1));
        QCOMPARE(lefts[0]->geometry(), QRect(0, 0, 1, 100));
        // The border's constraints are named after the border view.
        QVERIFY(constraint(tops[0], ConstraintKind::height));

        // grab() renders the widget even though it was never shown, so the colour is read from
        // real pixels and not from a property.
        auto colourAt = [](QWidget* w) { return w->grab().toImage().pixelColor(0, 0); };
        QCOMPARE(colourAt(tops[1]), QColor(Qt::red));
        // One call has to reach every border of the view, including both on the same side.
        setBorderColor(&view, Qt::blue);
        QCOMPARE(colourAt(tops[0]), QColor(Qt::blue));
        QCOMPARE(colourAt(tops[1]), QColor(Qt::blue));
        QCOMPARE(colourAt(lefts[0]), QColor(Qt::blue));
    }

    void deletedViewsLeaveNoDanglingConstraints()
    {
        TempProfile profile;
        Tree tree;
        pinTop(tree.view, tree.sibling, 0);
        pinLeft(tree.view, nullptr, 0);
        pinWidth(tree.view, 10);
        pinHeight(tree.view, 10);
        // The top constraint refers to this widget. It must not be followed once the widget is
        // gone, or the next layout would read freed memory.
        delete tree.sibling;
        layoutIfNeeded(&tree.container);
        // The view's own width must survive the loss of its sibling.
        QCOMPARE(tree.view->width(), 10);
        QCOMPARE(constraints(&tree.container).size(), 2);
    }
};

QTEST_MAIN(tst_Layout)
#include "tst_Layout.moc"
