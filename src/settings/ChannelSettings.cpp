/*
 * Stores the subscription settings and carries each change to the parts of the application that
 * show it. Both sort boxes go through one method, which saves the order, reloads whichever trees
 * can be resolved and then refreshes the footer. The activity box dims or enables the slider, may
 * start a refresh and adjusts the rows on screen. The slider stores its months and starts the
 * shared ChannelActivity object.
 */
#include "settings/ChannelSettings.h"

#include "core/ChannelActivity.h"
#include "settings/FooterOptions.h"
#include "toolkit/Layout.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"
#include "tree/ChannelNodeController.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeHelperBase.h"
#include "tree/NodeItem.h"

#include <common/Container.h>
#include <common/Views.h>

namespace quenlark {

namespace {

// Below the download's tasks: the activity can wait.
constexpr int lowPriority = -1;

// Moves a view sideways by changing its existing left constraint; a view without one stays where
// it is.
void setLeft(QWidget* view, qreal constant)
{
    if (Constraint* left = constraint(view, ConstraintKind::left))
        left->setConstant(constant);
}

} // namespace

// activityText is declared before activityLabel in the class, so it is already initialised when
// makeSliderLabel reads it. Keep that order when moving members.
ChannelSettings::ChannelSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Subscriptions"))),
      sortTitle(makeCheckBox(QStringLiteral("Sort subscriptions by title"))),
      sortDate(makeCheckBox(QStringLiteral("Sort subscriptions by date"))),
      ativityToggle(makeCheckBox(QStringLiteral("Show subscriptions activity indicator"))),
      activityLabel(makeSliderLabel(activityText))
{
}

void ChannelSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    const int months = channelActivityValue;
    activityLabel->setText(filled(activityText, months));
    // The slider is null until this point, so the calls that use it, applyActivityEnabled among
    // them, must come after. Its value is set before valueChanged is connected, so opening the
    // pane does not start the activity work.
    activitySlider = new TickSlider(3, 24, 8);
    activitySlider->setValue(months);
    applyActivityEnabled();
    layoutRows({{titleLabel, titleGap}, {sortTitle, firstGap}, {sortDate, itemGap}, {ativityToggle, 16},
                {activityLabel, itemGap, sliderLabelWidth}, {activitySlider, itemGap, sliderWidth}});
    sortTitle->setChecked(channelSort == ChannelSortMode::title);
    sortDate->setChecked(channelSort == ChannelSortMode::subscribed);
    ativityToggle->setChecked(showChannelActivity);
    connect(activitySlider, &QSlider::valueChanged, this, &ChannelSettings::sliderValueChanged);
    connect(sortTitle, &QAbstractButton::clicked, this, &ChannelSettings::subSortTitleClick);
    connect(sortDate, &QAbstractButton::clicked, this, &ChannelSettings::subSortDateClick);
    connect(ativityToggle, &QAbstractButton::clicked, this, &ChannelSettings::showActivityClick);
}

void ChannelSettings::subSortTitleClick()
{
    sort(sortTitle, ChannelSortMode::title, sortDate);
}

void ChannelSettings::subSortDateClick()
{
    sort(sortDate, ChannelSortMode::subscribed, sortTitle);
}

// The node caches read the order when they load. The footer's option names the order a press
// switches to, so it follows the change too.
void ChannelSettings::sort(NSCheckBox* clicked, ChannelSortMode mode, NSCheckBox* other)
{
    if (!choose(clicked, {other}))
        return;
    // Must precede the reloads, which would otherwise bring the rows back in the former order.
    channelSort = mode;
    if (auto* mixed = Common::Views::resolve<MixedNodeController>())
        mixed->reload();
    if (auto* channels = Common::Views::resolve<ChannelNodeController>())
        channels->reload();
    refreshFooterOptions();
}

void ChannelSettings::applyActivityEnabled()
{
    // Label and slider both follow the stored setting, so callers must store a new value before
    // calling this.
    setDimmed(activityLabel, !showChannelActivity);
    activitySlider->setEnabled(showChannelActivity);
}

void ChannelSettings::showActivityClick()
{
    showChannelActivity = ativityToggle->isChecked();
    applyActivityEnabled();
    const bool shown = showChannelActivity;
    // Switching off only hides the dots; a refresh that is already running is not stopped here.
    if (shown) {
        // The test and the set are one step, so two refreshes never run at once.
        auto& activity = Common::Container::resolve<ChannelActivity>();
        // exchange returns the former value: false means this click has claimed the run and starts
        // it, true means one is under way and none is started.
        if (!activity.isRunning.exchange(true))
            activity.refresh(lowPriority);
    }
    showIndicators(Common::Views::resolve<MixedNodeController>(), shown);
    showIndicators(Common::Views::resolve<ChannelNodeController>(), shown);
}

// Only the channel rows on screen; category and root rows have no dot.
void ChannelSettings::showIndicators(EditableNodeController* outline, bool shown)
{
    // The helper is null both when the tree is not resolved and when it has none yet; there are
    // then no rows to adjust.
    NodeHelperBase* helper = outline ? outline->helper() : nullptr;
    if (!helper)
        return;
    for (NodeItem* item : helper->visibleItems()) {
        if (item->type != NodeType::channel)
            continue;
        // The dot, thumbnail and title change together, so that a row gains or gives up the dot's
        // space as a whole.
        item->indicator->setVisible(shown);
        setLeft(item->thumbnailView, shown ? NodeItem::thumbnailLeftWithActivity : NodeItem::thumbnailLeftPlain);
        setLeft(item->titleLabel, shown ? NodeItem::titleLeftWithActivity : NodeItem::titleLeftPlain);
        if (shown)
            item->updateActivity();
    }
}

void ChannelSettings::sliderValueChanged()
{
    const int months = activitySlider->value();
    activityLabel->setText(filled(activityText, months));
    // The new limit is stored before start is called, so work begun there can already read it.
    channelActivityValue = months;
    Common::Container::resolve<ChannelActivity>().start();
}

} // namespace quenlark
