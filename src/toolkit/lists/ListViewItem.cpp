/*
 * Lays out and fills one list row: icon at the left, title beside it, buttons at the right. The
 * constraints are made once in the constructor, and later calls mostly change their constants or
 * hide widgets, so one cell can serve many rows. For each row configure() comes first, then the
 * button titles and show calls; prepareForReuse() clears the icon, buttons and actions in between.
 */
#include "toolkit/lists/ListViewItem.h"

#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace quenlark {

namespace {

constexpr qreal iconSize = 24;
constexpr qreal iconTitleIndent = 32;
// Keeps titles and buttons off the list's edges.
constexpr qreal rowInset = 8;

// Draws in device pixels to stay sharp on dense screens: at ratio 2 the pixmap is 48 by 48 with a
// corner radius of 8, and it is shown at 24 by 24.
QPixmap roundedIcon(const QImage& image, qreal ratio)
{
    const QSize size = QSize(int(iconSize), int(iconSize)) * ratio;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 4 * ratio, 4 * ratio);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
    painter.end();
    // Set only after painting, because a painter on a pixmap that already has a ratio would scale
    // these coordinates a second time.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPushButton* makeButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    // Keeps the Return key in a dialog from pressing a row button; the focus policy below keeps a
    // click from taking the keyboard away from the list.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

} // namespace

ListViewItem::ListViewItem(QWidget* parent)
    : TableCellView(parent)
    , iconView(new QLabel(this))
    , titleLabel(new NSLabel(this))
    , button1(makeButton(this))
    , button2(makeButton(this))
{
    iconView->setScaledContents(true);
    titleLabel->setFont(systemFont(13));
    titleLabel->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    connect(button1, &QPushButton::clicked, this, &ListViewItem::button1_clcik);
    connect(button2, &QPushButton::clicked, this, &ListViewItem::button2_clcik);

    pinCenterY(iconView);
    pinLeft(iconView, nullptr, rowInset);
    // The zero width and height make constraints that setIconShown() later looks up and resizes;
    // the icon takes no room until then.
    pinWidth(iconView, 0);
    pinHeight(iconView, 0);
    pinLeft(titleLabel, nullptr, rowInset);
    pinCenterY(titleLabel);
    pinCenterY(button2);
    pinRight(button2, nullptr, -rowInset);
    pinCenterY(button1);
    pinRight(button1, button2, -8);
}

void ListViewItem::configure(const QString& text_, const QString& id_, const std::optional<QImage>& icon_)
{
    text = text_;
    titleLabel->setText(text);
    id = id_;
    icon = icon_;
    // An image that is present but null counts as no icon.
    if (icon && !icon->isNull()) {
        iconView->setPixmap(roundedIcon(*icon, devicePixelRatioF()));
        setIconShown(true);
    } else {
        // A recycled cell must not go on showing the icon of the row it showed before.
        iconView->clear();
        setIconShown(false);
    }
}

void ListViewItem::setIconShown(bool shown)
{
    if (Constraint* width = constraint(iconView, ConstraintKind::width))
        width->setConstant(shown ? iconSize : 0);
    if (Constraint* height = constraint(iconView, ConstraintKind::height))
        height->setConstant(shown ? iconSize : 0);
    // With an icon the title starts at 8 + 32 = 40, which leaves 8 after an icon spanning 8 to 32;
    // without one it starts at 8.
    if (Constraint* left = constraint(titleLabel, ConstraintKind::left))
        left->setConstant(rowInset + (shown ? iconTitleIndent : 0));
}

void ListViewItem::showButton1()
{
    // Returns without hiding the button, so it stays as makeButton() or prepareForReuse() left it.
    if (button1Title.isEmpty())
        return;
    button1->setText(button1Title);
    button1->show();
    setCompressionResistance(button1, Qt::Horizontal, 750);
    // The limit outlives reuse of the cell, so the flag keeps it from being added again for each
    // new row.
    if (!_titleLimited) {
        // A long title is cut before the buttons are squeezed.
        pinRightLessThanOrEqualTo(titleLabel, button1, -6);
        setCompressionResistance(titleLabel, Qt::Horizontal, 250);
        _titleLimited = true;
    }
}

void ListViewItem::showButton2()
{
    if (button2Title.isEmpty())
        return;
    button2->setText(button2Title);
    button2->show();
}

void ListViewItem::prepareForReuse()
{
    TableCellView::prepareForReuse();
    icon.reset();
    iconView->clear();
    setIconShown(false);
    button1->hide();
    button2->hide();
    // Dropping the actions also releases whatever they captured. The title and id stay until the
    // next configure() overwrites them.
    button1Action = nullptr;
    button2Action = nullptr;
}

void ListViewItem::button1_clcik()
{
    // The id is read at the time of the click, so it belongs to the row the cell was last
    // configured for.
    if (button1Action)
        button1Action(id);
}

void ListViewItem::button2_clcik()
{
    if (button2Action)
        button2Action(id);
}

} // namespace quenlark
