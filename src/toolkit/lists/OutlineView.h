#pragma once

#include <QColor>
#include <QWidget>

class QAbstractScrollArea;

namespace quenlark {

class PlainOutlineView;
class TableColumn;

// The scrolling one-column outline of a tree controller, set up as a source list: multiple and
// empty selection, type-select, 16 points of indentation per level, group rows that do not
// float, no header. The outline is its own scroll view (its viewport is the clip view) and
// always fills this view. Controllers make themselves its data source and delegate.
class OutlineView : public QWidget {
    Q_OBJECT
public:
    explicit OutlineView(QWidget* parent = nullptr);

    QWidget* const clipView;
    QAbstractScrollArea* const scrollView;
    PlainOutlineView* const outlineView;
    TableColumn* const column;
    // The background for the current appearance; the controller sets it again on a change and
    // gives it to outlineView too.
    QColor backgroundColor;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OutlineView(PlainOutlineView* outline, QWidget* parent);
};

} // namespace quenlark
