#pragma once

#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/TableViewDataSource.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QMenu>

namespace quenlark {

class TableCellView;
class TableColumn;
class TableRowView;

// A virtualised one-column table on a scroll area. Only the rows in view (and a few beyond)
// have a row view and a cell; cells come from makeView() by identifier and go back to a reuse
// pool when their row leaves the view, so the number of cell widgets depends on the height of
// the view, not on the number of rows. Row heights come from the delegate.
//
// The scroll area is the scroll view and its viewport the clip view of the row layout; the
// viewport's coordinates are the ones rectOfRow() and rowAtPoint() use.
class PlainTableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class SelectionHighlightStyle { None = -1, Regular = 0, SourceList = 1 };
    enum class Style { Automatic = 0, FullWidth = 1, Inset = 2, SourceList = 3, Plain = 4 };
    // Accepted by the row changes for the callers' sake; rows change at once.
    enum class Animation : unsigned { None = 0, Fade = 1, Gap = 2, SlideUp = 0x10, SlideDown = 0x20,
                                      SlideLeft = 0x30, SlideRight = 0x40 };
    using CellFactory = std::function<TableCellView*()>;

    explicit PlainTableView(QWidget* parent = nullptr);
    ~PlainTableView() override;

    // Not owned; the table never calls them from its destructor.
    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* dataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
    TableViewDelegate* delegate() const { return _delegate; }

    // Asks the data source for the rows again and every shown row for its cell. The selection
    // keeps the rows that still exist.
    virtual void reloadData();
    // Asks the shown rows among these for their cell again.
    void reloadDataForRowIndexes(const IndexSet& rows);
    void noteHeightOfRowsWithIndexesChanged(const IndexSet& rows);
    // Rows at these indexes (positions after the insertion) are new; the data source must
    // already count them. A bad index is reported and changes nothing (result false).
    virtual bool insertRows(const IndexSet& rows, Animation animation = Animation::None);
    virtual bool removeRows(const IndexSet& rows, Animation animation = Animation::None);
    int numberOfRows() const { return int(_heights.size()); }

    // The table takes the column; the first one is the column of every cell.
    void addTableColumn(TableColumn* column);
    QList<TableColumn*> tableColumns() const;

    void registerCell(const QString& identifier, CellFactory factory);
    // A cell for the identifier: a recycled one (after its prepareForReuse()) or a new one;
    // nullptr when nothing is registered under it. The owner argument is not used.
    TableCellView* makeView(const QString& identifier, const void* owner = nullptr);
    // The cell of a row; with makeIfNecessary a row out of view gets one too (until the next
    // layout pass). Column 0 is the only column.
    TableCellView* viewAtColumn(int column, int row, bool makeIfNecessary);
    TableRowView* rowViewAtRow(int row, bool makeIfNecessary);
    // The row of a row view, of a cell or of a widget inside one; -1 otherwise.
    int rowForView(const QWidget* view) const;
    // Every row view the table has at the moment, in row order.
    void enumerateAvailableRowViews(const std::function<void(TableRowView* rowView, int row)>& block) const;

    int rowHeight() const { return _rowHeight; }
    void setRowHeight(int height);
    QRect rectOfRow(int row) const;
    int rowAtPoint(QPoint point) const;
    void scrollRowToVisible(int row);

    IndexSet selectedRowIndexes() const { return _selection; }
    // The row selected last, or -1.
    int selectedRow() const;
    int numberOfSelectedRows() const { return _selection.count(); }
    bool isRowSelected(int row) const { return _selection.contains(row); }
    // Rows outside the table are ignored. Without empty selection an empty result is refused.
    void selectRowIndexes(const IndexSet& rows, bool byExtendingSelection);
    void deselectRow(int row);
    void deselectAll();
    void selectAll();

    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { _allowsMultipleSelection = allows; }
    bool allowsEmptySelection() const { return _allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows);
    bool allowsColumnSelection() const { return _allowsColumnSelection; }
    void setAllowsColumnSelection(bool allows) { _allowsColumnSelection = allows; }
    bool allowsTypeSelect() const { return _allowsTypeSelect; }
    void setAllowsTypeSelect(bool allows) { _allowsTypeSelect = allows; }
    SelectionHighlightStyle selectionHighlightStyle() const { return _highlightStyle; }
    void setSelectionHighlightStyle(SelectionHighlightStyle style);
    Style style() const { return _style; }
    void setStyle(Style style);

    // The row under the pointer of the click or context menu being handled, else -1.
    virtual int clickedRow() const { return _eventRow; }
    // Sent after every click in the table, on rows and on empty space.
    void setAction(std::function<void()> action) { _action = std::move(action); }
    // Sent on a double click, instead of the second click's action.
    void setDoubleAction(std::function<void()> action) { _doubleAction = std::move(action); }

    // The context menu of every row; not owned.
    QMenu* menu() const { return _menu; }
    void setMenu(QMenu* menu) { _menu = menu; }

    QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor& color);
    // The fill of selected rows; an invalid colour (the default) takes the palette's highlight.
    QColor selectionColor() const { return _selectionColor; }
    void setSelectionColor(const QColor& color);

Q_SIGNALS:
    // A key the table does not use itself (navigation and type-select are its own). Accept the
    // event to stop it; an ignored event goes on to the parent widget.
    void keyDown(QKeyEvent* event);

protected:
    // What the rows are; the outline answers these from its items.
    virtual TableCellView* cellForRow(int row);
    virtual int heightForRow(int row);
    virtual bool isGroupRowAt(int row);
    virtual void notifySelectionDidChange();
    virtual QString typeSelectStringForRow(int row);
    // Indentation and disclosure triangle of a row view; the table has neither.
    virtual void configureRowView(TableRowView* rowView, int row);
    // The outline's own keys (left and right) and disclosure clicks; false: not handled.
    virtual bool handleNavigationKey(QKeyEvent* event);
    virtual bool handleDisclosureClick(int row, QPoint point);
    // Starts a drag of the rows; false when there is nothing to drag.
    virtual bool startDrag(const IndexSet& rows, QPoint point);
    // Called with the context menu event; stores nothing in the table, answers menu().
    virtual QMenu* menuForEvent(QContextMenuEvent* event);

    // Row changes for subclasses that keep their own rows (the outline).
    void resetRows(std::vector<int> heights);
    void insertRowRange(int position, const std::vector<int>& heights);
    void removeRowRange(int position, int count);
    // After row changes: the empty-selection rule (preferring that row), scroll range, layout,
    // and the selection notification when a selected row went away.
    void finishRowChanges(int preferredRow = 0);
    void setSelection(const IndexSet& rows, bool notify);
    // Whether finishRowChanges() tells the delegate about a changed selection.
    void setSelectionDirty(bool dirty) { _selectionDirty = dirty; }
    // Asks a shown row again for its cell, or only for its indentation and triangle.
    void reloadRowView(int row);
    void refreshRowPresentation(int row);
    void layoutRows();
    void setDropTargetRow(int row);
    void setDropIndicator(const QRect& line);

    // A caller's mistake (a bad index): written to the error log and to the console, and the
    // call changes nothing. Always false.
    static bool reportMisuse(const QString& message, const QString& function,
                             const QString& file = QStringLiteral("Quenlark/PlainTableView"));

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;


private:
    void updateScrollRange();
    void recomputeOffsets(int from);
    TableRowView* acquireRowView(int row);
    void recycleRowView(TableRowView* rowView);
    void recycleCell(TableCellView* cell);
    TableRowView* takeEmptyRowView();
    void placeRowView(TableRowView* rowView, int row);
    void applySelectionLook(TableRowView* rowView, bool selected);
    void returnUnusedCells();
    void selectFromClick(int row, Qt::KeyboardModifiers modifiers, bool pressOnSelected);
    // The start a press and a double click share: the row and point of the press, unless the
    // button is not the left one or the press was on a disclosure triangle (false).
    bool beginPress(QMouseEvent* event);
    void selectRowFromKeyboard(int row, bool extend);
    bool typeSelect(QKeyEvent* event);
    void enforceEmptySelectionRule(int preferredRow);
    int rowIndexAtY(int y) const;

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    std::vector<std::unique_ptr<TableColumn>> _columns;

    std::vector<int> _heights;
    std::vector<int> _offsets{0};
    int _rowHeight = 17;

    std::map<int, TableRowView*> _live;
    std::vector<TableRowView*> _rowPool;
    QHash<QString, CellFactory> _factories;
    QHash<QString, std::vector<TableCellView*>> _cellPool;
    std::vector<QPointer<TableCellView>> _handedOut;
    bool _inLayout = false;
    bool _layoutAgain = false;
    unsigned _generation = 0;

    IndexSet _selection;
    int _lastSelected = -1;
    int _anchor = -1;
    bool _selectionDirty = false; // a row change altered the selection; told in finishRowChanges
    bool _allowsMultipleSelection = false;
    bool _allowsEmptySelection = true;
    bool _allowsColumnSelection = true;
    bool _allowsTypeSelect = true;
    SelectionHighlightStyle _highlightStyle = SelectionHighlightStyle::Regular;
    Style _style = Style::Automatic;

    int _eventRow = -1;
    std::function<void()> _action;
    std::function<void()> _doubleAction;
    QPointer<QMenu> _menu;
    QColor _backgroundColor;
    QColor _selectionColor;

    // Mouse press being tracked.
    int _pressRow = -1;
    QPoint _pressPoint;
    bool _pressed = false;
    bool _pressOnSelected = false;
    bool _dragTried = false;
    bool _doublePending = false;

    QString _typeSelectBuffer;
    QElapsedTimer _typeSelectClock;

    int _dropTargetRow = -1;
    QWidget* _dropIndicator = nullptr;
};

} // namespace quenlark
