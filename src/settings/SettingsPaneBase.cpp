/*
 * Holds what the settings panes share: the raw names of the panes, a slider that snaps to its
 * ticks, factories for the controls, and the vertical layout. A pane makes its controls with the
 * factories and passes them to layoutRows, which parents, shows and pins them and finishes with
 * the separator. The static helpers keep no state; the separator is the one widget the base makes
 * for itself.
 */
#include "settings/SettingsPaneBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"
#include "tree/NodeItemBase.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>

#include <cmath>

namespace quenlark {

namespace {

const QStringList& rawValues()
{
    // The position in this list is the enum's numeric value, in both directions. A new case has to
    // go into the same place here and in Settings, or names and panes no longer match.
    static const QStringList values = {
        QStringLiteral("appearance"), QStringLiteral("startup"), QStringLiteral("download"),
        QStringLiteral("interface"), QStringLiteral("notifications"), QStringLiteral("player"),
        QStringLiteral("subscription"), QStringLiteral("folders"), QStringLiteral("videos"),
        QStringLiteral("search"), QStringLiteral("cache"), QStringLiteral("data"),
    };
    return values;
}

} // namespace

QString settingsRawValue(Settings pane)
{
    return rawValues().at(int(pane));
}

std::optional<Settings> settingsFromRawValue(const QString& raw)
{
    const qsizetype index = rawValues().indexOf(raw);
    if (index < 0)
        return std::nullopt;
    return Settings(index);
}

TickSlider::TickSlider(int minimum, int maximum, int ticks, QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(minimum, maximum);
    // The division drops any remainder, so the range should be a multiple of ticks - 1. From 0 to
    // 100 with 5 ticks the step is 100 / 4 = 25. With one tick the step is the whole range, which
    // avoids dividing by zero.
    const int step = ticks > 1 ? (maximum - minimum) / (ticks - 1) : maximum - minimum;
    setTickInterval(step);
    setSingleStep(step);
    setPageStep(step);
    setTickPosition(QSlider::TicksBelow);
    // Runs before any receiver connected later: an off-tick value is replaced before the panes
    // hear of it, and the replacement is reported instead.
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        // A value on a tick snaps to itself, so the nested setValue does not lead to another one.
        if (snapped(value) != value)
            setValue(snapped(value));
    });
}

int TickSlider::snapped(int value) const
{
    const int step = tickInterval();
    // The step is zero when the range is smaller than ticks - 1, as with 0 to 3 and 5 ticks;
    // dividing by it below must be avoided.
    if (step <= 0)
        return value;
    // With a minimum of 0 and a step of 25, the value 40 gives 1.6, rounds to tick 2 and becomes
    // 50; 37 gives 1.48 and becomes 25.
    const int ticks = int(std::lround(double(value - minimum()) / step));
    return qBound(minimum(), minimum() + ticks * step, maximum());
}

SettingsPaneBase::SettingsPaneBase(Settings id) : id(id), separator(new QWidget) {}

// A button would take "&" for a shortcut mark and hide it.
QString SettingsPaneBase::mnemonicFree(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

NSLabel* SettingsPaneBase::makeTitle(const QString& text)
{
    return new NSLabel(text, titleSize, QFont::DemiBold, QColor());
}

NSCheckBox* SettingsPaneBase::makeCheckBox(const QString& text)
{
    return new NSCheckBox(mnemonicFree(text));
}

// The desktop's standard label font, the one the boxes use. NSLabel takes its size in layout
// units, not in the font's points.
NSLabel* SettingsPaneBase::makeSliderLabel(const QString& text)
{
    auto* label = new NSLabel(text, QFontInfo(QApplication::font()).pixelSize(), QFont::Normal, QColor());
    label->setWordWrap(true);
    return label;
}

QPushButton* SettingsPaneBase::makeButton(const QString& title)
{
    auto* button = new QPushButton(mnemonicFree(title));
    // An auto-default button in a dialog can be pressed by the Enter key.
    button->setAutoDefault(false);
    return button;
}

QString SettingsPaneBase::filled(const QString& templateText, int number)
{
    // Works on a copy, so a pane can fill the same template again with the next number.
    return QString(templateText).replace(QLatin1Char('X'), QString::number(number));
}

void SettingsPaneBase::layoutRows(const QList<Row>& rows)
{
    QWidget* pane = view();
    QWidget* previous = nullptr;
    for (const Row& row : rows) {
        row.control->setParent(pane);
        row.control->show();
        pinTop(row.control, previous, row.gap);
        pinLeft(row.control, nullptr, previous ? controlLeft : titleLeft);
        if (row.width > 0)
            pinWidth(row.control, row.width);
        // A height given here also turns off the two-line height below, so a control gets only one
        // height.
        if (row.height > 0)
            pinHeight(row.control, row.height);
        // Wrapped text gets room for its two lines.
        if (auto* label = qobject_cast<NSLabel*>(row.control); label && label->wordWrap() && row.height <= 0)
            pinHeight(label, 2 * QFontMetrics(label->font()).lineSpacing());
        previous = row.control;
    }
    // Closes the chain from top to bottom, which is what gives the pane its height. Without rows
    // there is nothing to pin.
    if (previous)
        pinBottom(previous, nullptr, -bottomGap);
    layoutSeparator();
}

void SettingsPaneBase::layoutSeparator()
{
    // Gives the separator its colour before it is first shown.
    appearanceChanged();
    setAlphaValue(separator, 0.5);
    separator->setParent(view());
    separator->show();
    pinBottom(separator, nullptr, 0);
    pinHeight(separator, 1);
    pinLeft(separator, nullptr, 12);
    pinRight(separator, nullptr, -12);
}

void SettingsPaneBase::appearanceChanged()
{
    setBackgroundColor(separator, Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

bool SettingsPaneBase::choose(QAbstractButton* clicked, const QList<QAbstractButton*>& others)
{
    // The click has already toggled the box: unticked now means it was the chosen one, so it is
    // ticked again and the caller learns that nothing changed.
    if (!clicked->isChecked()) {
        clicked->setChecked(true);
        return false;
    }
    // setChecked emits no clicked, so the click handlers of the other boxes do not run.
    for (QAbstractButton* other : others)
        other->setChecked(false);
    return true;
}

void SettingsPaneBase::setDimmed(QWidget* view, bool dimmed)
{
    setAlphaValue(view, dimmed ? 0.5 : 1.0);
}

} // namespace quenlark
