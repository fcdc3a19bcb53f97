/*
 * Draws a strip with a title button and a close button, and moves it by animating the constant of
 * its own top constraint, which the owner has to pin. The owner also sets updateAction; show(int),
 * add and hideBanner then keep the count, the title and isShown. The update button just runs
 * updateAction, so sliding out is left to that action, while the close button slides the strip out
 * directly.
 */
#include "player/UpdateBanner.h"

#include "shared/ResourceImage.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/ImageButton.h"
#include "toolkit/Layout.h"

#include <common/Views.h>

#include <QPushButton>

namespace quenlark {

UpdateBanner::UpdateBanner(QWidget* parent)
    : View(parent)
    , closeButton(new ImageButton)
    , updateButton(new QPushButton)
{
    Common::Views::registerObject(this);
    // The whole strip reacts to a press, the close button included.
    setCursor(Qt::PointingHandCursor);
    applyColors();
    addBorder(this, Colors::pick(Colors::borderLight(), Colors::borderDark()), {BorderSide::bottom}, 1);

    closeButton->setImage(resourceImage(QStringLiteral("xmark"), QSize(14, 14)));
    closeButton->setAccessibleDescription(QString());
    closeButton->setFocusPolicy(Qt::NoFocus);
    connect(closeButton, &QAbstractButton::clicked, this, &UpdateBanner::hideClick);

    updateButton->setText(QStringLiteral("Load new videos..."));
    updateButton->setFlat(true);
    updateButton->setFont(systemFont(13));
    updateButton->setFocusPolicy(Qt::NoFocus);
    connect(updateButton, &QAbstractButton::clicked, this, &UpdateBanner::updateClick);

    closeButton->setParent(this);
    updateButton->setParent(this);
    pinRight(closeButton, nullptr, 0);
    pinTop(closeButton, nullptr, 0);
    pinBottom(closeButton, nullptr, 0);
    pinWidth(closeButton, bannerHeight);
    pinLeft(updateButton, nullptr, 0);
    pinTop(updateButton, nullptr, 0);
    pinBottom(updateButton, nullptr, 0);
    pinRight(updateButton, closeButton, 0);
}

QString UpdateBanner::title(int count)
{
    return count == 1 ? QStringLiteral("Load new video: 1") : QStringLiteral("Load new videos: %1").arg(count);
}

void UpdateBanner::show(int count)
{
    videoCount = count;
    Constraint* top = constraint(this, ConstraintKind::top);
    if (!top)
        return;
    updateButton->setText(title(videoCount));
    // Set as the slide starts, not when it ends: a download that arrives during the slide is added
    // to the count instead of replacing it.
    isShown = true;
    top->animateConstant(0, slideMsecs);
}

void UpdateBanner::add(int count)
{
    // With 2 on offer, add(3) gives the title "Load new videos: 5".
    videoCount += count;
    updateButton->setText(title(videoCount));
}

void UpdateBanner::hideBanner()
{
    Constraint* top = constraint(this, ConstraintKind::top);
    if (!top)
        return;
    isShown = false;
    // The title is cleared when the animation ends, so that it stays readable on the way out. The
    // guarded pointer covers a button destroyed before then.
    top->animateConstant(-bannerHeight, slideMsecs, [button = QPointer<QPushButton>(updateButton)] {
        if (button)
            button->setText(QString());
    });
}

void UpdateBanner::updateClick()
{
    if (updateAction)
        updateAction();
}

void UpdateBanner::hideClick()
{
    hideBanner();
}

void UpdateBanner::applyColors()
{
    setBackgroundColor(this, Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
}

void UpdateBanner::appearanceChanged()
{
    applyColors();
    setBorderColor(this, Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

} // namespace quenlark
