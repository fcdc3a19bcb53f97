/*
 * Tests the toolkit's colours, key mapping and small widgets, mostly by giving them plain values
 * or synthetic events and reading back a result or the painted pixels. Table-driven tests take
 * their rows from the function of the same name ending in _data. The appearance mode belongs to a
 * service shared by the process, so tests that change it return it to system before they end.
 * Widgets are grabbed into images, and shown only where exposure or the parent's colours matter.
 */
#include <QtTest>

#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/ImageButton.h"
#include "toolkit/KeyCode.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/TextBox.h"
#include "toolkit/TransparentScrollView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QAbstractScrollArea>

using namespace quenlark;

class tst_Controls : public QObject {
    Q_OBJECT

private slots:
    // The digits are read as one number and its lowest 24 bits give the colour. "#abc" is
    // therefore 0x000abc, that is red 0, green 0x0a and blue 0xbc, and not the doubled form known
    // from CSS.
    void hexColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("hash, six digits") << "#1984c5" << true << 0x19 << 0x84 << 0xc5;
        QTest::newRow("0x, same digits") << "0x1984c5" << true << 0x19 << 0x84 << 0xc5;
        QTest::newRow("upper-case digits") << "#C80064" << true << 0xc8 << 0x00 << 0x64;
        // The leading ff is dropped and not taken as alpha; alpha comes from the second argument
        // alone.
        QTest::newRow("eight digits keep the last six") << "#ff1984c5" << true << 0x19 << 0x84 << 0xc5;
        QTest::newRow("three digits are not expanded") << "#abc" << true << 0 << 0x0a << 0xbc;
        QTest::newRow("one digit") << "#7" << true << 0 << 0 << 7;
        // The largest length that can pass: with a leading 7 the value still fits a signed 64-bit
        // number. The next row, 2 to the power of 63, is one above the maximum and is refused.
        QTest::newRow("sixteen digits still fit") << "#7fffffffff1984c5" << true << 0x19 << 0x84 << 0xc5;
        QTest::newRow("beyond a signed 64-bit value") << "#8000000000000000" << false << 0 << 0 << 0;
        QTest::newRow("no prefix") << "1984c5" << false << 0 << 0 << 0;
        QTest::newRow("capital X is no prefix") << "0X1984c5" << false << 0 << 0 << 0;
        QTest::newRow("hash alone") << "#" << false << 0 << 0 << 0;
        QTest::newRow("0x alone") << "0x" << false << 0 << 0 << 0;
        QTest::newRow("not hexadecimal") << "#12g456" << false << 0 << 0 << 0;
        // Number parsers often take a sign or leading spaces, so these rows make sure that only
        // hexadecimal digits follow the prefix.
        QTest::newRow("sign") << "#-12345" << false << 0 << 0 << 0;
        QTest::newRow("space") << "# 12345" << false << 0 << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0 << 0;
    }

    void hexColours()
    {
        TempProfile profile;
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const auto color = colorFromHex(text, 0.25);
        QCOMPARE(color.has_value(), accepted);
        // A refused text has no colour to look into; the zeros in those rows are only fillers.
        if (!accepted)
            return;
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QCOMPARE(color->red(), red);
        QCOMPARE(color->green(), green);
        QCOMPARE(color->blue(), blue);
        // QColor keeps alpha as a 16-bit integer, so 0.25 comes back as about 0.250004 and needs a
        // tolerance.
        QVERIFY(qAbs(color->alphaF() - 0.25f) < 0.001f);
    }

    // Makes no assumption about where the shared position stands; it only checks that the cycle is
    // as long as the list.
    void dummyColoursCycleThroughTheList()
    {
        TempProfile profile;
        const QStringList& list = DummyColors::list();
        QCOMPARE(list.size(), 18);
        QCOMPARE(list.first(), QStringLiteral("#1984c5"));
        QCOMPARE(list.last(), QStringLiteral("#c80064"));
        // The position is shared by the process: 18 calls from anywhere come back to the start.
        const QColor start = DummyColors::next();
        // Starts at 1 because the call that filled the start colour was the first of the round.
        // These 17 calls complete the 18, so the next one must repeat the start.
        for (int i = 1; i < 18; ++i)
            DummyColors::next();
        QCOMPARE(DummyColors::next(), start);
        // name() gives the colour without alpha, so alpha is checked separately.
        QCOMPARE(colorFromHex("#1984c5", 1)->name(), QStringLiteral("#1984c5"));
        QCOMPARE(colorFromHex("#1984c5", 1)->alphaF(), 1.0f);
    }

    // Calls pick() with the same pair before and after the switch: the choice must be made on each
    // call, not kept from the first one.
    void paletteFollowsTheAppearanceOnEachRead()
    {
        TempProfile profile;
        auto& appearance = AppearanceService::shared();
        appearance.setMode(AppearanceMode::light);
        QCOMPARE(Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()), Colors::backgroundLight());
        appearance.setMode(AppearanceMode::dark);
        QCOMPARE(Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()), Colors::backgroundDark());
        QCOMPARE(Colors::backgroundDark(), QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1.0f));
        // Alpha is stored in steps, so one half is compared with a tolerance.
        QVERIFY(qAbs(Colors::tooltipBorderLight().alphaF() - 0.5f) < 0.001f);
        QCOMPARE(Colors::tabSelectedDark(), QColor::fromRgbF(0.2f, 0.32f, 0.45f, 1.0f));
        appearance.setMode(AppearanceMode::system);
    }

    // With 190 the width less the thickness, 50 gives 10 + 95 = 105. 150 gives 295, cut off at the
    // widget's 200. -2 gives 10 - 3.8 = 6.2, so pixel 6, whose centre lies at 6.5, is already
    // track.
    void progressBarDrawsHalfStrokesAlongTheTop_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<int>("barEnd"); // first track pixel after the bar
        // 200 wide, thickness 10: the bar is 10 + value% of 190.
        QTest::newRow("empty still shows the thickness") << 0.0 << 10;
        QTest::newRow("half") << 50.0 << 105;
        QTest::newRow("full") << 100.0 << 200;
        QTest::newRow("past the end is clipped") << 150.0 << 200;
        QTest::newRow("negative is shorter than the thickness") << -2.0 << 6;
    }

    // Checks all 200 columns, so both the end of the bar and the evenness of bar and track are
    // covered.
    void progressBarDrawsHalfStrokesAlongTheTop()
    {
        TempProfile profile;
        QFETCH(qreal, value);
        QFETCH(int, barEnd);
        ProgressBar bar;
        bar.resize(200, 8);
        bar.barColor = Qt::blue;
        bar.trackColor = Qt::gray;
        bar.progressValue = value;
        // Leaves undrawn pixels transparent, so they can't be mistaken for bar or track in the
        // last check.
        bar.setAttribute(Qt::WA_TranslucentBackground);
        const QImage image = bar.grab().toImage();
        for (int x = 0; x < 200; ++x) {
            const QColor expected = x < barEnd ? QColor(Qt::blue) : QColor(Qt::gray);
            // The stroke is 10 thick and centred on the top edge, so its visible half covers rows
            // 0 to 4. The first and the last of them are compared.
            QCOMPARE(image.pixelColor(x, 0), expected);
            QCOMPARE(image.pixelColor(x, 4), expected);
        }
        // Half of the 10-point stroke is outside the view: rows from 5 down are not drawn on.
        QVERIFY(image.pixelColor(50, 5) != QColor(Qt::blue) && image.pixelColor(50, 5) != QColor(Qt::gray));
    }

    // The bar takes its colours when it is constructed, so the mode has to be set before each bar
    // is made.
    void progressBarStartsInTheCurrentAppearance()
    {
        TempProfile profile;
        AppearanceService::shared().setMode(AppearanceMode::dark);
        ProgressBar dark;
        QCOMPARE(dark.barColor, Colors::progressBarDark());
        QCOMPARE(dark.trackColor, Colors::progressTrackDark());
        AppearanceService::shared().setMode(AppearanceMode::light);
        ProgressBar light;
        QCOMPARE(light.barColor, Colors::progressBarLight());
        // The defaults for thickness and value, which the drawing test's arithmetic also relies on
        // for the thickness.
        QCOMPARE(light.barThickness, 10.0);
        QCOMPARE(light.progressValue, 0.0);
        AppearanceService::shared().setMode(AppearanceMode::system);
    }

    // The keypad flag is part of the input: Key_1 gives 18 without it and 83 with it. Arrows give
    // their code with or without the flag, and Ctrl or Shift held down leaves a letter's code
    // alone.
    void keyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << 36;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 76;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 53;
        QTest::newRow("Backspace is delete") << int(Qt::Key_Backspace) << 0 << 51;
        QTest::newRow("Delete is forward delete") << int(Qt::Key_Delete) << 0 << 117;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << keypad << 123;
        QTest::newRow("right arrow") << int(Qt::Key_Right) << 0 << 124;
        QTest::newRow("z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << 6;
        QTest::newRow("x") << int(Qt::Key_X) << 0 << 7;
        QTest::newRow("v") << int(Qt::Key_V) << 0 << 9;
        QTest::newRow("n") << int(Qt::Key_N) << int(Qt::ShiftModifier) << 45;
        // 0 is a real code, so it can't serve as "no key"; the last row expects a separate unknown
        // value instead.
        QTest::newRow("a is zero") << int(Qt::Key_A) << 0 << 0;
        QTest::newRow("digit 1") << int(Qt::Key_1) << 0 << 18;
        QTest::newRow("keypad 1") << int(Qt::Key_1) << keypad << 83;
        // Qt reports the shifted character, here the exclamation mark, so the mapping has to lead
        // back to the key that bears it.
        QTest::newRow("shifted 1 is the 1 key") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 18;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << keypad << 78;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 122;
        QTest::newRow("Ctrl is Command") << int(Qt::Key_Control) << 0 << 55;
        QTest::newRow("unknown") << int(Qt::Key_Launch0) << 0 << int(KeyCode::unknown);
    }

    void keyCodes()
    {
        TempProfile profile;
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        // Built from key and modifiers alone, with no native codes, so the result can depend only
        // on these two.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(KeyCode::of(&event)), code);
    }

    // Return and keypad Enter have different codes, yet both must count as accepting. Space, which
    // presses buttons in Qt, must not.
    void returnAndKeypadEnterBothAccept()
    {
        TempProfile profile;
        QKeyEvent returnKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent enterKey(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier);
        QKeyEvent space(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QVERIFY(KeyCode::isAccept(KeyCode::of(&returnKey)));
        QVERIFY(KeyCode::isAccept(KeyCode::of(&enterKey)));
        QVERIFY(!KeyCode::isAccept(KeyCode::of(&space)));
        // Both names stand for the keypad key's code; Return has a code of its own.
        QCOMPARE(KeyCode::of(&enterKey), KeyCode::enter);
        QCOMPARE(KeyCode::of(&enterKey), KeyCode::keypadEnter);
    }

    // Each row names the full expected set, so a modifier that sets off a second query fails as
    // well. The keypad flag is a modifier to Qt but must answer none of the four.
    void modifierKeys_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("command");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("control");
        QTest::newRow("none") << 0 << false << false << false << false;
        QTest::newRow("Qt control is command") << int(Qt::ControlModifier) << true << false << false << false;
        QTest::newRow("alt is option") << int(Qt::AltModifier) << false << true << false << false;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << false << false << true << false;
        QTest::newRow("meta is control") << int(Qt::MetaModifier) << false << false << false << true;
        QTest::newRow("command shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << false << true << false;
        QTest::newRow("keypad flag alone") << int(Qt::KeypadModifier) << false << false << false << false;
    }

    void modifierKeys()
    {
        TempProfile profile;
        QFETCH(int, modifiers);
        QFETCH(bool, command);
        QFETCH(bool, option);
        QFETCH(bool, shift);
        QFETCH(bool, control);
        // The key is the same in all rows, leaving the modifiers as the only difference.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ModifierKeys::command(&event), command);
        QCOMPARE(ModifierKeys::option(&event), option);
        QCOMPARE(ModifierKeys::shift(&event), shift);
        QCOMPARE(ModifierKeys::control(&event), control);
    }

    // The button has two stored images and a shown one. Pressing shows the pressed image and
    // releasing brings the normal one back, with one click counted.
    void imageButtonSwapsImagesWhilePressed()
    {
        TempProfile profile;
        QPixmap normal(20, 10), pressed(20, 10);
        normal.fill(Qt::green);
        pressed.fill(Qt::red);
        ImageButton button;
        button.normalImage = normal;
        button.pressedImage = pressed;
        // Setting the normal image's field alone does not stand in for this call, which sets the
        // image that is shown.
        button.setImage(normal);
        button.resize(20, 10);
        int clicks = 0;
        connect(&button, &QAbstractButton::clicked, this, [&] { ++clicks; });
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(button.image().toImage().pixelColor(0, 0), QColor(Qt::red));
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(button.image().toImage().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(clicks, 1);

        // Without a pressed image the shown one stays.
        ImageButton plain;
        // The pressed image is left null here; the button has to keep the shown image and not go
        // blank.
        plain.normalImage = normal;
        plain.setImage(normal);
        plain.resize(20, 10);
        QTest::mousePress(&plain, Qt::LeftButton);
        QCOMPARE(plain.image().toImage().pixelColor(0, 0), QColor(Qt::green));
        QTest::mouseRelease(&plain, Qt::LeftButton);
    }

    // A new label is a single line with no background and no text selection, and it clips until
    // asked to truncate.
    void labelTruncatesTheTailOnlyWhenAsked()
    {
        TempProfile profile;
        const QString text = QStringLiteral("A long title that cannot fit");
        NSLabel label(text, 13, QFont::Normal, Qt::black);
        QCOMPARE(label.text(), text);
        QVERIFY(label.textInteractionFlags() == Qt::NoTextInteraction);
        QVERIFY(!label.wordWrap());
        QVERIFY(!label.autoFillBackground());
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::black));
        // Half of the natural width makes sure the text can't fit, whatever font the platform
        // supplies.
        const int full = label.sizeHint().width();
        label.resize(full / 2, label.sizeHint().height());
        // Clipping draws the text's start up to the edge; truncating ends in an ellipsis, which
        // leaves the last pixels before the edge blank more often than not; compare the two.
        const QImage clipped = label.grab().toImage();
        label.setLineBreakMode(NSLabel::LineBreak::truncatingTail);
        const QImage truncated = label.grab().toImage();
        QVERIFY(clipped != truncated);
        // The natural width must not depend on the line break mode, or a layout would shrink a
        // truncated label to the text it happens to show.
        QCOMPARE(label.sizeHint().width(), full);
    }

    // Inside a list's viewport the derived colour roles are the list's (Base, Text); a filled view
    // and a text box must still show their own colours there.
    void coloursHoldInsideAListViewport_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // Puts a filled view and a text box into a scroll area's viewport, shows it, and reads their
    // pixels in both appearances.
    void coloursHoldInsideAListViewport()
    {
        QFETCH(bool, dark);
        TempProfile profile;
        AppearanceService::shared().setMode(dark ? AppearanceMode::dark : AppearanceMode::light);
        // As the tables have it: the views sit right in the viewport.
        QAbstractScrollArea area;
        area.resize(220, 120);
        QWidget* content = area.viewport();
        auto* filled = new QWidget(content);
        filled->setGeometry(0, 0, 40, 20);
        setBackgroundColor(filled, QColor(200, 30, 30));
        auto* box = new TextBox(content);
        box->text = QStringLiteral("88:88");
        // The field is given the text explicitly, and the box is laid out at once, so that the
        // grab below has text to find.
        box->textField()->setText(box->text);
        layoutIfNeeded(box);
        box->move(60, 20);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        // The point (20, 10) is the middle of the 40 by 20 view, away from its edges.
        QCOMPARE(filled->grab().toImage().pixelColor(20, 10), QColor(200, 30, 30));
        // White text on the black box: some pixels come out light.
        const QImage image = box->grab().toImage();
        // Counts the light pixels instead of checking fixed places, as the glyph shapes depend on
        // the font. More than 10 are needed, so a stray pixel or two is not enough.
        int light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                light += image.pixelColor(x, y).lightness() > 160;
        // Done before the final check, so the mode is back even if that check fails and leaves the
        // function.
        AppearanceService::shared().setMode(AppearanceMode::system);
        QVERIFY2(light > 10, qPrintable(QString::number(light)));
    }

    // Uses the scroller's opacity as the measure: 0 at the start, 0.75 with the pointer inside,
    // and 0 again after it leaves.
    void scrollersShowOnlyWhileThePointerIsInside()
    {
        TempProfile profile;
        TransparentScrollView view;
        view.setVerticalScrollBar(new TransparentScroller(Qt::Vertical));
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        // Ten times the height of the view, so there is something to scroll.
        content->resize(100, 1000);
        view.setWidget(content);
        view.resize(120, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.scrollerOpacity(Qt::Vertical), 0.0);
        // Sent by hand, since a real pointer's position is not under the test's control. Enter,
        // leave and enter follow with no event loop in between, so the fades overlap.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&view, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
        QApplication::sendEvent(&view, &enter);
        // The last fade started wins: the scroll bar ends shown.
        QTRY_COMPARE(view.scrollerOpacity(Qt::Vertical), 0.75);
        // A last leave, now with the scroll bar fully shown, must fade it out again.
        QApplication::sendEvent(&view, &leave);
        QTRY_COMPARE(view.scrollerOpacity(Qt::Vertical), 0.0);
    }
};

// Supplies main() with an application object, which the widgets need before they can be made.
QTEST_MAIN(tst_Controls)
#include "tst_Controls.moc"
