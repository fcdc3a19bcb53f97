/*
 * Builds the footer bar with its six labels and recolours it when the appearance changes. The
 * constructor creates the labels without a parent and leaves them with the holder; viewDidLoad
 * moves them into the view, pins them in two chains from the left and right edges, and then
 * releases the holder. The colour helpers pick their shade at the time of the call, so
 * appearanceChanged only has to ask again.
 */
#include "mainwindow/FooterConrollerBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QWidget>

namespace quenlark {

namespace {
constexpr int edgeInset = 12;
constexpr int gap = 24;

QColor barColor() { return Colors::pick(Colors::barLight(), Colors::barDark()); }
QColor borderColor() { return Colors::pick(Colors::borderLight(), Colors::borderDark()); }
} // namespace

NSLabel* FooterConrollerBase::makeLabel()
{
    return new NSLabel(QString(), 12.5, QFont::DemiBold, restColor());
}

QColor FooterConrollerBase::restColor()
{
    return Colors::pick(Colors::footerTextLight(), Colors::footerTextDark());
}

QColor FooterConrollerBase::hoverColor()
{
    return Colors::pick(Colors::footerTextHoverLight(), Colors::footerTextHoverDark());
}

FooterConrollerBase::FooterConrollerBase()
    : countLabel(makeLabel()),
      progressLabel(makeLabel()),
      videoDisplayLabel(makeLabel()),
      channelDisplayLabel(makeLabel()),
      channelSortLabel(makeLabel()),
      layoutLabel(makeLabel())
{
    const QList<std::pair<NSLabel*, const char*>> named{{countLabel, "FooterCountLabel"},
                                                        {progressLabel, "FooterProgressLabel"},
                                                        {videoDisplayLabel, "FooterVideoDisplayLabel"},
                                                        {channelDisplayLabel, "FooterChannelDisplayLabel"},
                                                        {channelSortLabel, "FooterChannelSortLabel"},
                                                        {layoutLabel, "FooterLayoutLabel"}};
    for (const auto& [label, name] : named) {
        // The label has no parent until viewDidLoad runs, so the holder keeps it until then.
        _holder.hold({label});
        label->setObjectName(QLatin1String(name));
    }
}

void FooterConrollerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* footer = view();
    setBackgroundColor(footer, barColor());
    addBorder(footer, borderColor(), {BorderSide::top}, 1);
    for (NSLabel* label : {countLabel, progressLabel, videoDisplayLabel, channelDisplayLabel, channelSortLabel, layoutLabel}) {
        label->setParent(footer);
        pinCenterY(label);
    }
    channelDisplayLabel->hide();
    pinLeft(countLabel, nullptr, edgeInset);
    pinLeft(progressLabel, countLabel, gap);
    // A long download text gives way with an ellipsis before it reaches the options.
    progressLabel->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    progressLabel->setMinimumWidth(0);
    // This is an upper bound and not a fixed edge: a short text keeps its own width, and a long
    // one stops 24 before the sort option.
    pinRightLessThanOrEqualTo(progressLabel, channelSortLabel, -gap);
    setCompressionResistance(progressLabel, Qt::Horizontal, 250);
    pinRight(channelDisplayLabel, videoDisplayLabel, -gap);
    pinRight(channelSortLabel, videoDisplayLabel, -gap);
    pinRight(videoDisplayLabel, layoutLabel, -gap);
    // The right-hand chain hangs from this pin and runs leftwards, hence the negative distances.
    // In a bar 1000 wide with a layout label of 100, that label spans 888 to 988 and the video
    // option ends at 864.
    pinRight(layoutLabel, nullptr, -edgeInset);
    _holder.release();
}

void FooterConrollerBase::appearanceChanged()
{
    // Before loading there is nothing to recolour; viewDidLoad picks the colours itself.
    if (!isViewLoaded())
        return;
    setBackgroundColor(view(), barColor());
    setBorderColor(view(), borderColor());
}

} // namespace quenlark
