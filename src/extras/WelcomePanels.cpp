/*
 * Makes the wizard's pages in code. WelcomePage::view creates the widget on first access and
 * passes it to the page's viewDidLoad, which paints the background and stacks a title and
 * subtitles, each pinned below the one before. The helpers set font, colour, top and, for
 * subtitles, height; colours are picked once, as the page loads. The labels are children of the
 * view and outlive the page object with it.
 */
#include "extras/WelcomePanels.h"

#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QFontMetrics>

namespace quenlark {

namespace {

QColor labelColor()
{
    return Colors::isDark() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

QColor secondaryLabelColor()
{
    return Colors::isDark() ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128);
}

void paintBackground(QWidget* view)
{
    setBackgroundColor(view, Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
}

NSLabel* title(QWidget* page, const QString& text, qreal size, qreal top)
{
    auto* label = new NSLabel(text, size, QFont::Medium, labelColor(), page);
    label->setAlignment(Qt::AlignCenter);
    // With no neighbour named, the distance counts from the top of the page.
    pinTop(label, nullptr, top);
    pinCenterX(label);
    return label;
}

// The wizard's pages are as wide as its window.
constexpr int pageWidth = 620;

// A centred text wrapped at `width`, as high as its lines but at most `lines` of them, `top`
// below `above`.
NSLabel* subtitle(QWidget* page, const QString& text, qreal size, int lines, int width, QWidget* above, qreal top)
{
    auto* label = new NSLabel(text, size, QFont::Normal, secondaryLabelColor(), page);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    pinTop(label, above, top);
    const QFontMetrics metrics(label->font());
    // Measures the wrapped text in a box of ample height. With a line spacing of 20 and `lines` 3,
    // a two-line text gets 40, while a four-line text is held at 60. `width` must match the width
    // the caller pins the label to, or the height is worked out for other line breaks.
    const int needed = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
    pinHeight(label, qMin(needed, lines * metrics.lineSpacing()));
    return label;
}

} // namespace

QWidget* WelcomePage::view()
{
    // The guarded pointer turns null when the view is deleted elsewhere, so a later call would
    // build a new one.
    if (!_view) {
        _view = new QWidget;
        viewDidLoad(_view);
    }
    return _view;
}

void WelcomePanel::viewDidLoad(QWidget* view)
{
    paintBackground(view);
    mainTitle = title(view, QStringLiteral("Welcome to Quenlark"), 26, 120);
    subTitle1 = subtitle(view, QStringLiteral("In three short points, I present the starting steps for using Quenlark."), 18, 2,
                         pageWidth - 60, mainTitle, 40);
    subTitle2 = subtitle(view, QStringLiteral("You can find a detailed user guide on the website."), 18, 2, pageWidth - 60,
                         subTitle1, 10);
    for (NSLabel* label : {subTitle1, subTitle2}) {
        // Margins of 30 on both sides leave 560 of the 620 points, the width the heights were
        // measured for.
        pinLeft(label, nullptr, 30);
        pinRight(label, nullptr, -30);
    }
}

void ManagePanel::viewDidLoad(QWidget* view)
{
    paintBackground(view);
    mainTitle = title(view, QStringLiteral("Flexible Subscription Views"), 24, 90);
    subTitle1 = subtitle(view, QStringLiteral("Quenlark offers you two distinct modes for sorting subscriptions and viewing videos."), 16, 3,
                         500, mainTitle, 40);
    subTitle2 = subtitle(view,
                         QStringLiteral("The 3-column layout is specifically designed to effectively categorize and manage your "
                                        "subscriptions."),
                         16, 3, 500, subTitle1, 40);
    subTitle3 = subtitle(view,
                         QStringLiteral("Conversely, if you prefer an uncluttered browsing experience, the 2-column layout is optimal "
                                        "for easy navigation and video perusal."),
                         16, 3, 500, subTitle2, 40);
    for (NSLabel* label : {subTitle1, subTitle2, subTitle3}) {
        // The same 500 that was passed to subtitle for measuring.
        pinWidth(label, 500);
        pinCenterX(label);
    }
}

void DummyPanel::viewDidLoad(QWidget* view)
{
    // Each call moves on to another colour, so the order in which pages load decides which one
    // gets which.
    setBackgroundColor(view, DummyColors::next());
}

} // namespace quenlark
