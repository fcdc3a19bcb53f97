// The toolkit's controls side by side in the light and the dark appearance. Not shipped.
//   quenlark_gallery [--screenshot file.png]

#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/ImageButton.h"
#include "toolkit/Layout.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/TextBox.h"
#include "toolkit/TransparentScrollView.h"
#include "toolkit/View.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace quenlark;

namespace {

// Draws one of three line icons in the given colour. The kind is taken modulo 3, so any number
// from 0 up gives a picture: 4 gives the check, as 1 does.
QPixmap symbol(const QColor& color, int kind)
{
    QPixmap pixmap(22, 22);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2));
    switch (kind % 3) {
    case 0: // download arrow
        p.drawLine(11, 3, 11, 16);
        p.drawLine(6, 11, 11, 16);
        p.drawLine(16, 11, 11, 16);
        p.drawLine(4, 19, 18, 19);
        break;
    case 1: // check
        p.drawLine(4, 12, 9, 17);
        p.drawLine(9, 17, 18, 5);
        break;
    default: // folder
        p.drawRoundedRect(QRectF(3, 6, 16, 12), 2, 2);
        p.drawLine(3, 9, 19, 9);
        break;
    }
    return pixmap;
}

// Makes a label that its parent owns and marks it as shown. The caller still has to pin it, as no
// position is set here.
NSLabel* label(QWidget* parent, const QString& text, qreal size, QFont::Weight weight, const QColor& color)
{
    auto* l = new NSLabel(text, size, weight, color, parent);
    l->show();
    return l;
}

// One mock window in the current appearance.
View* panel(const QString& name)
{
    // Read while the panel is being built, as are the Colors::pick() calls below. The appearance
    // must therefore be set before panel() is called.
    const bool dark = Colors::isDark();
    auto* root = new View;
    // Every role set explicitly, so that the panel keeps this appearance's palette when the
    // application's changes for the next panel.
    QPalette palette = QApplication::palette();
    // Writing a colour back unchanged still marks the role as set, and Qt fills in only the roles
    // not set when the application's palette changes.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                             palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
    // Set on the root before it has children, which then inherit it.
    root->setPalette(palette);
    // Two panels side by side, with no margin or spacing, make a window of 880 by 400.
    root->setFixedSize(440, 400);
    setBackgroundColor(root, Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));

    // A pin with nullptr refers to the parent and one with a widget to that sibling, so a sibling
    // has to be created before the things pinned to it.
    auto* header = new View(root);
    setBackgroundColor(header, Colors::pick(Colors::headerLight(), Colors::headerDark()));
    pinTop(header, nullptr, 0);
    pinLeft(header, nullptr, 0);
    pinRight(header, nullptr, 0);
    pinHeight(header, 29);
    addBorder(header, Colors::pick(Colors::borderLight(), Colors::borderDark()), {BorderSide::bottom}, 1);
    auto* title = label(header, name + QStringLiteral(" appearance"), 13, QFont::Medium,
                        Colors::pick(Colors::videoTitleLight(), Colors::videoTitleDark()));
    pinCenterX(title, 0);
    pinCenterY(title, 0);

    auto* footer = new View(root);
    setBackgroundColor(footer, Colors::pick(Colors::barLight(), Colors::barDark()));
    pinBottom(footer, nullptr, 0);
    pinLeft(footer, nullptr, 0);
    pinRight(footer, nullptr, 0);
    pinHeight(footer, 29);
    addBorder(footer, Colors::pick(Colors::borderLight(), Colors::borderDark()), {BorderSide::top}, 1);
    auto* counts = label(footer, QStringLiteral("128 channels, 1,024 videos"), 12, QFont::Normal,
                         Colors::pick(Colors::footerTextLight(), Colors::footerTextDark()));
    pinLeft(counts, nullptr, 10);
    pinCenterY(counts, 0);
    auto* hover = label(footer, QStringLiteral("Unwatched"), 12, QFont::Normal,
                        Colors::pick(Colors::footerTextHoverLight(), Colors::footerTextHoverDark()));
    // Offsets count to the right and downwards, so a right or bottom edge is moved inwards by a
    // negative number.
    pinRight(hover, nullptr, -10);
    pinCenterY(hover, 0);

    auto* toolbar = new View(root);
    setBackgroundColor(toolbar, Colors::pick(Colors::barLight(), Colors::barDark()));
    // Takes the height between header and footer, whatever those two are given.
    pinTop(toolbar, header, 0);
    pinBottom(toolbar, footer, 0);
    pinLeft(toolbar, nullptr, 0);
    pinWidth(toolbar, 46);
    addBorder(toolbar, Colors::pick(Colors::borderLight(), Colors::borderDark()), {BorderSide::right}, 1);
    // The first button has nothing above it and is pinned to the toolbar; each later one hangs
    // from the button before it.
    QWidget* above = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* button = new ImageButton(toolbar);
        button->normalImage = symbol(Colors::pick(Colors::toolbarButtonLight(), Colors::toolbarButtonDark()), i);
        button->pressedImage = symbol(Colors::pick(Colors::toolbarButtonHoverLight(), Colors::toolbarButtonHoverDark()), i);
        // The image on show is set separately from the normal and pressed images, so it needs the
        // normal one filled in first.
        button->setImage(*button->normalImage);
        button->show();
        pinTop(button, above, above ? 14 : 14);
        pinCenterX(button, 0);
        pinWidth(button, 22);
        pinHeight(button, 22);
        above = button;
    }

    auto* progress = new ProgressBar(root);
    progress->progressValue = 60;
    progress->show();
    // A strip 4 high, directly under the header and to the right of the toolbar; the content
    // starts below it.
    pinTop(progress, header, 0);
    pinLeft(progress, toolbar, 0);
    pinRight(progress, nullptr, 0);
    pinHeight(progress, 4);

    auto* content = new View(root);
    pinTop(content, progress, 6);
    // With 46 for the toolbar and 12 on each side, 370 of the panel's 440 are left for the
    // content's width.
    pinLeft(content, toolbar, 12);
    pinRight(content, nullptr, -12);
    pinBottom(content, footer, -8);

    auto* sectionTitle = label(content, QStringLiteral("Application Startup"), 13.5, QFont::DemiBold, QColor());
    pinTop(sectionTitle, nullptr, 4);
    pinLeft(sectionTitle, nullptr, 0);
    // The last widget placed in the column. The check boxes and then the row are pinned under it,
    // so it has to move on with each box.
    QWidget* previous = sectionTitle;
    for (const auto& text : {QStringLiteral("Ask before marking all videos as watched"), QStringLiteral("Download new videos at startup")}) {
        auto* box = new NSCheckBox(text, content);
        // True only in the first round, while previous is still the section title, so one box is
        // shown checked and the other unchecked.
        box->setChecked(previous == sectionTitle);
        box->show();
        pinTop(box, previous, 6);
        pinLeft(box, nullptr, 0);
        previous = box;
    }

    // A list row: the long title gives way before the button.
    auto* row = new View(content);
    setBackgroundColor(row, Colors::pick(Colors::tabSelectedLight(), Colors::tabSelectedDark()));
    pinTop(row, previous, 10);
    pinLeft(row, nullptr, 0);
    pinRight(row, nullptr, 0);
    pinHeight(row, 32);
    auto* rowTitle = label(row, QStringLiteral("A channel whose title is much too long to fit beside its button"), 13,
                           QFont::Normal, Colors::pick(Colors::nodeTitleLight(), Colors::nodeTitleDark()));
    // Lets the text be cut at its end with an ellipsis when the label is narrower than its text.
    rowTitle->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    auto* restore = new QPushButton(QStringLiteral("Restore"), row);
    restore->show();
    pinLeft(rowTitle, nullptr, 8);
    pinCenterY(rowTitle, 0);
    pinRight(restore, nullptr, -6);
    pinCenterY(restore, 0);
    // The button resists squeezing with 750 and the title with 250, so the title is the one that
    // shrinks when the row is too narrow for both. Equal values would leave that undecided.
    setCompressionResistance(restore, Qt::Horizontal, 750);
    // An upper limit and not a fixed edge: a short title keeps its own width, while a long one
    // ends 6 before the button.
    pinRightLessThanOrEqualTo(rowTitle, restore, -6);
    setCompressionResistance(rowTitle, Qt::Horizontal, 250);

    // A thumbnail with its badges.
    auto* thumbnail = new View(content);
    // Chosen with the flag read at the top, as these two colours stand in for a picture and are
    // not in Colors.
    setBackgroundColor(thumbnail, dark ? QColor(70, 90, 110) : QColor(150, 180, 210));
    pinTop(thumbnail, row, 10);
    pinLeft(thumbnail, nullptr, 0);
    pinWidth(thumbnail, 160);
    pinHeight(thumbnail, 90);
    auto* duration = new TextBox(thumbnail);
    duration->text = QStringLiteral("12:34");
    // The text is given to the box and to the label inside it, both here and for the second badge.
    duration->textField()->setText(duration->text);
    duration->show();
    // This badge sits 4 inside the lower right corner, the other one 4 inside the upper left.
    pinRight(duration, nullptr, -4);
    pinBottom(duration, nullptr, -4);
    auto* watched = new TextBox(thumbnail);
    watched->text = QStringLiteral("watched");
    watched->textField()->setText(watched->text);
    watched->show();
    pinLeft(watched, nullptr, 4);
    pinTop(watched, nullptr, 4);

    auto* videoTitle = label(content, QStringLiteral("Video title"), 13, QFont::DemiBold,
                             Colors::pick(Colors::videoTitleLight(), Colors::videoTitleDark()));
    // Pinned to the row and not to the thumbnail: 14 against the thumbnail's 10 puts the title 4
    // below the picture's top edge.
    pinTop(videoTitle, row, 14);
    pinLeft(videoTitle, thumbnail, 10);
    auto* videoDetail = label(content, QStringLiteral("Channel name · 2 hours ago"), 12.5, QFont::Medium,
                              Colors::pick(Colors::videoDetailLight(), Colors::videoDetailDark()));
    pinTop(videoDetail, videoTitle, 4);
    pinLeft(videoDetail, thumbnail, 10);

    // A scroll area whose knob-only scroller shows while the pointer is inside.
    auto* scroll = new TransparentScrollView(content);
    // The scroll area takes ownership of the bar, and below of the label too, so both are created
    // without a parent.
    scroll->setVerticalScrollBar(new TransparentScroller(Qt::Vertical));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Twelve lines, to have more text than the space left in the panel and so something to scroll.
    auto* lines = new QLabel(QStringLiteral("Scrolling content\n").repeated(12));
    lines->setContentsMargins(6, 4, 6, 4);
    scroll->setWidget(lines);
    scroll->show();
    // Pinned at top and bottom with no height of its own, so it takes what the rows above leave
    // free.
    pinTop(scroll, thumbnail, 10);
    pinLeft(scroll, nullptr, 0);
    pinRight(scroll, nullptr, 0);
    pinBottom(scroll, nullptr, 0);
    addBorder(scroll, Colors::pick(Colors::borderLight(), Colors::borderDark()),
              {BorderSide::top, BorderSide::right, BorderSide::bottom, BorderSide::left}, 1);

    // The labels, buttons and other controls were shown as they were made; these plain views were
    // not. The casts give the list a single element type. The root is left out, as it has no
    // parent yet and would open as a window of its own.
    for (QWidget* w : {static_cast<QWidget*>(header), static_cast<QWidget*>(footer), static_cast<QWidget*>(toolbar),
                       static_cast<QWidget*>(content), static_cast<QWidget*>(row), static_cast<QWidget*>(thumbnail)})
        w->show();
    // Returned without a parent; the layout it is added to in main() hands it to the window.
    return root;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark Gallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window and quit."),
                                  QStringLiteral("file"));
    parser.addOption(screenshot);
    // Handles --help and unknown options itself and ends the program in both cases.
    parser.process(app);

    // Lives on the stack until exec() returns, and deletes both panels with it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quenlark toolkit gallery"));
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto& appearance = AppearanceService::shared();
    // Each mode is set just before its panel is built, since a panel takes its colours at that
    // moment. The light panel stays light after the switch because its colours are its own.
    appearance.setMode(AppearanceMode::light);
    layout->addWidget(panel(QStringLiteral("Light")));
    appearance.setMode(AppearanceMode::dark);
    layout->addWidget(panel(QStringLiteral("Dark")));
    window.show();

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        // The delay lets the window be shown and painted first. The window is captured by
        // reference, which holds because main() is still inside exec() when the timer fires; the
        // file name is copied.
        QTimer::singleShot(500, &app, [&window, file] {
            // Brings pending layout up to date, so that the picture does not show widgets at old
            // positions.
            layoutIfNeeded(&window);
            // The picture's format follows from the file name's ending; an unknown ending makes
            // saving fail.
            const bool saved = window.grab().save(file);
            // The exit code tells a calling script whether the picture was written: 0 if so, 1 if
            // not.
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
