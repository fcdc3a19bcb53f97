/*
 * Builds the header bar: a centred title label with a progress label attached to its right side.
 * The constructor creates both without a parent and the holder keeps them until viewDidLoad has
 * moved them into the view; appearanceChanged recolours the bar and its border afterwards.
 */
#include "mainwindow/HeaderControllerBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QWidget>

namespace quenlark {

namespace {
NSLabel* makeLabel(const QString& text, qreal size)
{
    // The colour is left invalid on purpose: the text takes its colour from the palette role set
    // next.
    auto* label = new NSLabel(text, size, QFont::Medium, QColor());
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

HeaderControllerBase::HeaderControllerBase()
    : mainLabel(makeLabel(title, 13)), progressLabel(makeLabel(QString(), 18))
{
    _holder.hold({mainLabel, progressLabel});
    mainLabel->setObjectName(QStringLiteral("HeaderMainLabel"));
    progressLabel->setObjectName(QStringLiteral("HeaderProgressLabel"));
}

void HeaderControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* header = view();
    setBackgroundColor(header, Colors::pick(Colors::headerLight(), Colors::headerDark()));
    addBorder(header, Colors::pick(Colors::borderLight(), Colors::borderDark()), {BorderSide::bottom}, 1);
    mainLabel->setParent(header);
    progressLabel->setParent(header);
    pinCenterX(mainLabel);
    pinCenterY(mainLabel);
    pinCenterY(progressLabel);
    // Only the title is centred, so it does not move when a percentage appears. No gap is needed,
    // as the progress text brings its own " - ".
    pinLeft(progressLabel, mainLabel);
    _holder.release();
}

void HeaderControllerBase::appearanceChanged()
{
    if (!isViewLoaded())
        return;
    setBackgroundColor(view(), Colors::pick(Colors::headerLight(), Colors::headerDark()));
    setBorderColor(view(), Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

} // namespace quenlark
