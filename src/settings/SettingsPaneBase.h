#pragma once

#include "toolkit/ViewController.h"

#include <QList>
#include <QSlider>
#include <QString>
#include <optional>

class QAbstractButton;
class QPushButton;

namespace quenlark {

class NSCheckBox;
class NSLabel;

// The panes of the settings window, in declaration order; the raw value is the case name.
enum class Settings { appearance, startup, download, interface, notifications, player, subscription, folders, videos, search, cache, data };

QString settingsRawValue(Settings pane);
// The pane of this raw value; nothing for any other text.
std::optional<Settings> settingsFromRawValue(const QString& raw);

// A slider that only stops on its ticks: every value it is given, by the user or in code, moves
// to the nearest tick before it is reported.
class TickSlider : public QSlider {
    Q_OBJECT
public:
    TickSlider(int minimum, int maximum, int ticks, QWidget* parent = nullptr);
    int snapped(int value) const;
};

// Base of the twelve settings panes: the pane's id, the separator along its bottom, and the
// layout every pane shares. The view is plain; its height comes from the controls' constraints.
class SettingsPaneBase : public ViewController {
    Q_OBJECT
public:
    explicit SettingsPaneBase(Settings id);

    const Settings id;
    QWidget* const separator;

    void appearanceChanged() override;

    // One control of the vertical chain: the gap above it (the pane's top for the first) and,
    // when not zero, a fixed width or height.
    struct Row {
        QWidget* control;
        qreal gap;
        qreal width = 0;
        qreal height = 0;
    };

    static constexpr qreal titleSize = 13.5;
    static constexpr qreal titleGap = 20, firstGap = 15, itemGap = 8, groupGap = 20, bottomGap = 20;
    static constexpr qreal titleLeft = 10, controlLeft = 20;
    static constexpr qreal sliderLabelWidth = 250, sliderWidth = 290, buttonHeight = 26;

protected:
    static QString mnemonicFree(const QString& text);
    static NSLabel* makeTitle(const QString& text);
    static NSCheckBox* makeCheckBox(const QString& text);
    // The secondary label of a slider block: two lines at most, wrapped at words.
    static NSLabel* makeSliderLabel(const QString& text);
    static QPushButton* makeButton(const QString& title);
    // The label template with every capital X replaced by the number.
    static QString filled(const QString& templateText, int number);

    // Adds the rows' controls to the view in order and chains them from the top: the first row
    // (the title) 10 from the left edge, every other 20, the last one 20 above the bottom. Then
    // the separator.
    void layoutRows(const QList<Row>& rows);
    void layoutSeparator();

    // A box of an exclusive group was clicked: a click on the box already ticked ticks it again
    // and gives false; otherwise the other boxes are unticked and it gives true.
    static bool choose(QAbstractButton* clicked, const QList<QAbstractButton*>& others);
    // Full strength when on, half when off, for a slider block or a pane's dependent control.
    static void setDimmed(QWidget* view, bool dimmed);
};

} // namespace quenlark
