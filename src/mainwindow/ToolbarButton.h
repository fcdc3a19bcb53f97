#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace quenlark {

// The toolbar's buttons, top to bottom; `none` names no button.
enum class ToolbarIdentifier { none, download, markAll, markSelected, create, edit, delete_, cut, paste, undo, redo, help, settings };

// The toolbar's own tooltip, beside the bar; made anew each time it is shown.
class ToolbarTooltip : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarTooltip(QWidget* parent = nullptr);

    QLabel* const label;
    QString content;
};

// A symbol in the middle of a 44-point cell of the toolbar, tinted by pointer and appearance and
// dimmed while disabled. It runs its action on mouse-down, and shows its own tooltip: after a
// 2 s rest on the first button, then at once on every further one until the pointer leaves the
// bar. A disabled button still shows its tooltip but runs nothing.
class ToolbarButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int tooltipDelayMs = 2000;
    // Set when any tooltip shows; the toolbar clears it when the pointer leaves the bar.
    static inline bool tooltipShown = false;

    ToolbarButton(ToolbarIdentifier id, const QString& symbol, qreal pointSize);
    ~ToolbarButton() override;

    QPointer<ToolbarTooltip> toolbarTooltip;
    QPointer<QTimer> timer;
    QLabel* const imageView;
    const QString symbol;
    const qreal pointSize;
    bool isMouseOver = false;
    const ToolbarIdentifier id;
    QString tooltip;
    bool tooltipIsOpen = false;

    // Sent on mouse-down while enabled.
    std::function<void()> action;

    void showTooltip();
    void startTooltipTimer(int delayMs);
    void hideTooltip();

    // The symbol's current tint.
    QColor tint() const { return _tint; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTint(const QColor& color);
    QColor _tint;
};

} // namespace quenlark
