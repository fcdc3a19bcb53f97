/*
 * Fills an outline cell from the data of one node and keeps its look in step with count,
 * selection, activity and cut state. configure stores the data and hands over to applyLayout,
 * which sets fonts and insets by kind of node and then refreshes colours, dot and dimming. Part of
 * the input is shared by all cells: the pending moves, the activity setting and rootIsSelected. A
 * cell reads these only when one of its methods runs, so a change to them shows after the next
 * such call.
 */
#include "tree/NodeItem.h"

#include "core/ChannelActivity.h"
#include "shared/Settings.h"
#include "shared/MoveCache.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <common/Container.h>
#include <common/Identifier.h>

namespace quenlark {

namespace {
// Gray is the same in both appearances, so one static instance will do; green and red are picked
// anew at each call.
const QColor& grayColor()
{
    static const QColor color(128, 128, 128);
    return color;
}

QColor systemGreenColor()
{
    return Colors::pick(QColor(40, 205, 65), QColor(50, 215, 75));
}

QColor systemRedColor()
{
    return Colors::pick(QColor(255, 59, 48), QColor(255, 69, 58));
}

// Moves a constraint the cell already has instead of pinning another, so reuse does not pile up
// constraints. A view without one of this kind is left alone.
void setConstant(QWidget* view, ConstraintKind kind, qreal constant)
{
    if (Constraint* c = constraint(view, kind))
        c->setConstant(constant);
}
} // namespace

NodeItem::NodeItem(QWidget* parent) : NodeItemBase(parent)
{
    setIdentifier(identifier);
}

ChannelActivity& NodeItem::channelActivity()
{
    // The cell keeps the shared pointer, so the returned reference stays valid for as long as the
    // cell lives.
    if (!_channelActivity)
        _channelActivity = Common::Container::shared<ChannelActivity>();
    return *_channelActivity;
}

void NodeItem::configure(const QString& id, const QString& title, int count, const std::optional<QString>& thumbnail,
                         NodeType type)
{
    this->id = id;
    this->title = title;
    titleLabel->setText(title);
    this->count = count;
    countLabel->setText(QString::number(count));
    updateColors();
    this->type = type;
    // An image still on its way for an earlier configuration must not land on this row.
    cancelThumbnail();
    // Without an address the image stays as it is; emptying it is the work of prepareForReuse.
    if (thumbnail)
        fetchThumbnail(*thumbnail, id);
    // Comes after id and type are stored, since it derives isRoot from the one and branches on the
    // other.
    applyLayout();
}

void NodeItem::applyLayout()
{
    isRoot = id == Common::Identifier::empty;
    // A cell may have shown another kind of node before, so each path sets the title's font and
    // inset and the count's inset afresh.
    if (type == NodeType::folder) {
        indicator->hide();
        if (isRoot) {
            titleLabel->setFont(systemFont(12.5, QFont::DemiBold));
            setConstant(titleLabel, ConstraintKind::left, 0);
            setConstant(countLabel, ConstraintKind::right, -14);
        } else {
            titleLabel->setFont(systemFont(13, QFont::Medium));
            setConstant(titleLabel, ConstraintKind::left, 3);
            setConstant(countLabel, ConstraintKind::right, 0);
        }
    } else {
        if (showChannelActivity.wrappedValue()) {
            indicator->show();
            setConstant(thumbnailView, ConstraintKind::left, thumbnailLeftWithActivity);
            setConstant(titleLabel, ConstraintKind::left, titleLeftWithActivity);
            // Must follow show(), because updateActivity returns early for a hidden dot.
            updateActivity();
        } else {
            indicator->hide();
            setConstant(thumbnailView, ConstraintKind::left, thumbnailLeftPlain);
            setConstant(titleLabel, ConstraintKind::left, titleLeftPlain);
        }
        setConstant(countLabel, ConstraintKind::right, 0);
        titleLabel->setFont(systemFont(13, QFont::Medium));
    }
    updateColors();

    // With nothing cut, only a cell that was dimmed needs restoring. Otherwise the flag is worked
    // out anew and applied either way, as the cell may have been dimmed for a node no longer among
    // the moves.
    if (MoveCache::moves.isEmpty()) {
        if (onPasteboard) {
            onPasteboard = false;
            markCut();
        }
    } else {
        onPasteboard = false;
        for (const NodeMove& move : MoveCache::moves)
            if (move.id == id) {
                onPasteboard = true;
                break;
            }
        markCut();
    }
}

void NodeItem::updateColors()
{
    QColor titleColor;
    QColor countColor;
    // The combined case has to come first, or the plain selected branch would take it. Selected
    // with count 0 gives both labels one colour; selected with count 3 gives title and count their
    // own.
    if (isSelected && count == 0) {
        titleColor = countColor = Colors::pick(Colors::nodeSelectedEmptyLight(), Colors::nodeSelectedEmptyDark());
    } else if (isSelected) {
        titleColor = Colors::pick(Colors::nodeTitleSelectedLight(), Colors::nodeTitleSelectedDark());
        countColor = Colors::pick(Colors::nodeCountSelectedLight(), Colors::nodeCountSelectedDark());
    } else if (count == 0) {
        titleColor = Colors::pick(Colors::nodeTitleEmptyLight(), Colors::nodeTitleEmptyDark());
        countColor = Colors::pick(Colors::nodeCountEmptyLight(), Colors::nodeCountEmptyDark());
    } else {
        titleColor = Colors::pick(Colors::nodeTitleLight(), Colors::nodeTitleDark());
        countColor = Colors::pick(Colors::nodeCountLight(), Colors::nodeCountDark());
    }
    titleLabel->setTextColor(titleColor);
    countLabel->setTextColor(countColor);
}

void NodeItem::updateActivity()
{
    // isHidden tells whether the dot itself was hidden; isVisible would also be false while the
    // cell is off screen.
    if (indicator->isHidden())
        return;
    ChannelActivity& activity = channelActivity();
    // Gray is decided first because a channel missing from the map reads as inactive, which would
    // show red before the results are in.
    if (activity.isRunning || !activity.isReady)
        indicator->setColor(grayColor());
    else
        indicator->setColor(activity.active.value(id, false) ? systemGreenColor() : systemRedColor());
}

void NodeItem::markCut()
{
    const qreal alpha = onPasteboard ? 0.5 : 1.0;
    setAlphaValue(thumbnailView, alpha);
    setAlphaValue(titleLabel, alpha);
    setAlphaValue(countLabel, alpha);
}

void NodeItem::prepareForReuse()
{
    NodeItemBase::prepareForReuse();
    updateColors();
    // Clearing the image is not enough on its own: a fetch still running would fill it again.
    cancelThumbnail();
    thumbnailView->setImage(QPixmap());
}

void NodeItem::setBackgroundStyle(BackgroundStyle style)
{
    // isRoot is used as the last applyLayout left it, so a cell not yet configured follows its
    // background style alone.
    NodeItemBase::setBackgroundStyle(style);
    // The root also follows its own style: when it was selected before its row had a view, no
    // marking of the visible rows has met it yet.
    isSelected = style == BackgroundStyle::Emphasized || (isRoot && rootIsSelected);
    updateColors();
}

} // namespace quenlark
