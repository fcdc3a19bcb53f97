/*
 * Shows a long list of rows while keeping widgets only for the rows in and near the visible part.
 * Row heights and their running sums place every row; layoutRows turns the scroll position into a
 * range of rows, recycles the views outside it and builds the missing ones with cells from the
 * delegate. Row changes go through resetRows, insertRowRange or removeRowRange, which renumber
 * views, selection and anchor together, and finishRowChanges must follow them to restore the
 * scroll range, the layout and the selection notice. Delegate calls may change the rows in the
 * middle of this work, so a generation counter tells callers when their row numbers have gone
 * stale. Mouse and keyboard input ends in setSelection, whose notice may run foreign code.
 */
#include "toolkit/lists/PlainTableView.h"

#include "toolkit/lists/TableCellView.h"
#include "toolkit/lists/TableColumn.h"
#include "toolkit/lists/TableRowView.h"

#include <common/Report.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace quenlark {

namespace {

// Rows laid out beyond each edge of the view, so that a small scroll finds them ready.
constexpr int overscanRows = 2;
// Typing after a longer pause than this starts a new search word instead of extending the last
// one.
constexpr int typeSelectPauseMs = 1000;

// The line that shows where a drop between rows would land; it lets the pointer through.
class DropIndicator : public QWidget {
public:
    explicit DropIndicator(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    // Draws a ring at the left end and a line from it to the right edge. With a height of 8 the
    // radius is 3, the ring is centred at x 4 and the line starts at x 7, where the ring ends.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
        painter.setPen(QPen(accent, 2));
        painter.setBrush(palette().color(QPalette::Base));
        const int r = height() / 2 - 1;
        painter.drawEllipse(QPointF(r + 1, height() / 2.0), r, r);
        painter.drawLine(QPointF(2 * r + 1, height() / 2.0), QPointF(width(), height() / 2.0));
    }
};

} // namespace

// Rows are always as wide as the viewport, so there is no horizontal scrolling. The drop indicator
// is a child of the viewport, which therefore deletes it.
PlainTableView::PlainTableView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
    _dropIndicator = new DropIndicator(viewport());
}

PlainTableView::~PlainTableView()
{
    // The callbacks belong to objects that may already be gone.
    _dataSource = nullptr;
    _delegate = nullptr;
    _action = nullptr;
    _doubleAction = nullptr;
}

// ---- rows ----

void PlainTableView::reloadData()
{
    // A negative count from the data source is treated as an empty table.
    const int count = _dataSource ? std::max(0, _dataSource->numberOfRowsInTableView(this)) : 0;
    // The delegate is asked for heights by a table that already has the new count.
    resetRows(std::vector<int>(size_t(count), _rowHeight));
    // Taken after resetRows, which raises the counter itself; from here on a different value means
    // that a delegate call changed the rows.
    const unsigned generation = _generation;
    for (int row = 0; row < count; ++row) {
        const int height = heightForRow(row);
        if (generation != _generation)
            return; // the delegate reloaded meanwhile
        _heights[size_t(row)] = std::max(0, height);
    }
    // Until this point the offsets still rest on the default height, so they are summed again
    // before anything is laid out.
    recomputeOffsets(0);
    finishRowChanges(0);
}

// Rebuilds the cells of rows that have a view now. Other rows need nothing, because their cell is
// asked for when they come near the visible part.
void PlainTableView::reloadDataForRowIndexes(const IndexSet& rows)
{
    for (int row : rows)
        if (_live.count(row))
            reloadRowView(row);
    returnUnusedCells();
}

// Asks for the heights again and shifts everything below. The first valid row met is taken as the
// lowest one changed, which relies on the set being walked in ascending order.
void PlainTableView::noteHeightOfRowsWithIndexesChanged(const IndexSet& rows)
{
    int first = -1;
    for (int row : rows) {
        if (row < 0 || row >= numberOfRows())
            continue;
        _heights[size_t(row)] = std::max(0, heightForRow(row));
        if (first < 0)
            first = row;
    }
    if (first < 0)
        return;
    recomputeOffsets(first);
    updateScrollRange();
    layoutRows();
}

// The indexes are positions in the finished table, so each one may exceed the old count by the
// number of rows inserted before it. In a table of 3 rows, 3 and 4 together are accepted, while 4
// alone is refused. All are checked before the first change, so a refused call leaves the table as
// it was.
bool PlainTableView::insertRows(const IndexSet& rows, Animation)
{
    const int count = numberOfRows();
    int i = 0;
    for (int row : rows) {
        if (row < 0 || row > count + i)
            return reportMisuse(QStringLiteral("Cannot insert a row at %1 in a table of %2 rows (%3 new)")
                                    .arg(row).arg(count).arg(rows.count()),
                                QStringLiteral("insertRows"));
        ++i;
    }
    for (int row : rows)
        insertRowRange(row, {heightForRow(row)});
    finishRowChanges(rows.first());
    return true;
}

// Checks the whole set first, then removes from the back, so that removing one row does not move
// the others still to be removed.
bool PlainTableView::removeRows(const IndexSet& rows, Animation)
{
    const int count = numberOfRows();
    if (!rows.isEmpty() && (rows.first() < 0 || rows.last() >= count))
        return reportMisuse(QStringLiteral("Cannot remove the rows %1 to %2 of a table of %3 rows")
                                .arg(rows.first()).arg(rows.last()).arg(count),
                            QStringLiteral("removeRows"));
    const QList<int> list = rows.toList();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        removeRowRange(*it, 1);
    finishRowChanges(rows.first());
    return true;
}

// Replaces all rows at once. Selection, anchor and drop target are kept by row number and only cut
// to the new count, since nothing here knows which old row a new one matches. It does no layout:
// finishRowChanges has to follow.
void PlainTableView::resetRows(std::vector<int> heights)
{
    for (auto& [row, rowView] : _live)
        recycleRowView(rowView);
    _live.clear();
    for (int& height : heights)
        height = std::max(0, height);
    _heights = std::move(heights);
    recomputeOffsets(0);
    const int count = numberOfRows();
    if (!_selection.isEmpty() && _selection.last() >= count) {
        IndexSet kept;
        for (int row : _selection)
            if (row < count)
                kept.add(row);
        // The notice is only marked as due here; finishRowChanges sends it once the table is
        // consistent again.
        _selection = kept;
        _selectionDirty = true;
    }
    if (_lastSelected >= count)
        _lastSelected = _selection.last();
    if (_anchor >= count)
        _anchor = -1;
    if (_dropTargetRow >= count)
        _dropTargetRow = -1;
    // Code that calls the delegate compares this counter before and after the call, and drops its
    // row numbers when it differs.
    ++_generation;
}

// Makes room at the position and moves everything at or after it down: inserting 2 rows at 3 turns
// row 5 into row 7 and leaves row 2 alone. No delegate is called, so the state can't change
// halfway. The caller checks the position and calls finishRowChanges afterwards.
void PlainTableView::insertRowRange(int position, const std::vector<int>& heights)
{
    const int count = int(heights.size());
    if (count == 0)
        return;
    std::vector<int> clamped(heights);
    for (int& height : clamped)
        height = std::max(0, height);
    _heights.insert(_heights.begin() + position, clamped.begin(), clamped.end());
    recomputeOffsets(position);

    // The row number is the map's key and can't be changed in place, so the map is rebuilt. The
    // views and their cells stay the same objects.
    std::map<int, TableRowView*> shifted;
    for (auto& [row, rowView] : _live) {
        const int newRow = row >= position ? row + count : row;
        rowView->_row = newRow;
        shifted.emplace(newRow, rowView);
    }
    _live.swap(shifted);

    // Rows that only move keep their selection, and the selection isn't marked as changed. The
    // unset value -1 lies below any position and stays as it is.
    _selection.shiftIndexes(position, count);
    if (_lastSelected >= position)
        _lastSelected += count;
    if (_anchor >= position)
        _anchor += count;
    if (_dropTargetRow >= position)
        _dropTargetRow += count;
    ++_generation;
}

// Recycles the views of the removed rows and moves later rows up: removing 2 rows at 3 drops rows
// 3 and 4 and turns row 5 into row 3. The range must lie inside the table, and finishRowChanges
// must follow.
void PlainTableView::removeRowRange(int position, int count)
{
    if (count <= 0)
        return;
    const int end = position + count;
    std::map<int, TableRowView*> shifted;
    for (auto& [row, rowView] : _live) {
        if (row >= position && row < end) {
            recycleRowView(rowView);
            continue;
        }
        const int newRow = row >= end ? row - count : row;
        rowView->_row = newRow;
        shifted.emplace(newRow, rowView);
    }
    _live.swap(shifted);

    // Has to look before the indexes are shifted. Only the loss of a selected row counts as a
    // change of selection; a mere renumbering doesn't.
    for (int row = position; row < end; ++row)
        if (_selection.contains(row)) {
            _selectionDirty = true;
            break;
        }
    _selection.shiftIndexes(end, -count);
    // Runs after the shift, so the fallback to the selection's last row is already in the new
    // numbering.
    if (_lastSelected >= end)
        _lastSelected -= count;
    else if (_lastSelected >= position)
        _lastSelected = _selection.last();
    if (_anchor >= end)
        _anchor -= count;
    else if (_anchor >= position)
        _anchor = -1;
    if (_dropTargetRow >= end)
        _dropTargetRow -= count;
    else if (_dropTargetRow >= position)
        _dropTargetRow = -1;

    _heights.erase(_heights.begin() + position, _heights.begin() + end);
    recomputeOffsets(position);
    ++_generation;
}

// Ends every change of rows. The empty selection rule comes first so that new views get the right
// look, and the notice comes last, when geometry and views agree with the rows.
void PlainTableView::finishRowChanges(int preferredRow)
{
    enforceEmptySelectionRule(preferredRow);
    updateScrollRange();
    layoutRows();
    if (_selectionDirty) {
        // Cleared before the call, so that a row change made by the listener can mark and send its
        // own notice.
        _selectionDirty = false;
        notifySelectionDidChange();
    }
}

// Selects a row when the table has rows but no selection and must have one. The wish is cut to the
// table: after row 4 of 5 is removed, the wish for 4 becomes row 3.
void PlainTableView::enforceEmptySelectionRule(int preferredRow)
{
    const int count = numberOfRows();
    if (_allowsEmptySelection || !_selection.isEmpty() || count == 0)
        return;
    const int row = std::clamp(preferredRow, 0, count - 1);
    _selection = IndexSet(row);
    _lastSelected = row;
    _anchor = row;
    for (auto& [r, rowView] : _live)
        applySelectionLook(rowView, r == row);
    _selectionDirty = true;
}

// Keeps one offset more than there are rows: heights 20, 30, 10 give 0, 20, 50, 60, so the last
// entry is the total height and exists even for an empty table. The sums restart at the given row,
// whose own offset must still be right.
void PlainTableView::recomputeOffsets(int from)
{
    const size_t count = _heights.size();
    _offsets.resize(count + 1);
    size_t start = size_t(std::clamp(from, 0, int(count)));
    if (start == 0)
        _offsets[0] = 0;
    for (size_t i = start; i < count; ++i)
        _offsets[i + 1] = _offsets[i] + _heights[i];
}

// The range is the content height less the view: 500 points of rows in a view of 200 scroll from 0
// to 300. A smaller range can pull the bar's value back, which lays out the rows through
// scrollContentsBy.
void PlainTableView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    bar->setPageStep(std::max(1, viewHeight));
    bar->setRange(0, std::max(0, _offsets.back() - viewHeight));
}

// Finds the last row whose top is at or above y, given in content coordinates. With offsets 0, 20,
// 50, 60, y 20 gives row 1. A row of height 0 is passed over in favour of the next one. Values
// outside the content are clamped to the first or last row; rowAtPoint does the strict check.
int PlainTableView::rowIndexAtY(int y) const
{
    const int count = numberOfRows();
    if (count == 0)
        return -1;
    auto it = std::upper_bound(_offsets.begin(), _offsets.end(), y);
    int row = int(it - _offsets.begin()) - 1;
    return std::clamp(row, 0, count - 1);
}

// ---- columns and cells ----

void PlainTableView::addTableColumn(TableColumn* column)
{
    if (column)
        _columns.emplace_back(column);
}

QList<TableColumn*> PlainTableView::tableColumns() const
{
    QList<TableColumn*> columns;
    for (const auto& column : _columns)
        columns.append(column.get());
    return columns;
}

void PlainTableView::registerCell(const QString& identifier, CellFactory factory)
{
    _factories.insert(identifier, std::move(factory));
}

// Prefers a recycled cell of this identifier and otherwise calls the registered factory; null
// means that there is no usable factory. A recycled cell may still sit inside its pooled row view,
// which acquireRowView makes use of.
TableCellView* PlainTableView::makeView(const QString& identifier, const void*)
{
    auto pool = _cellPool.find(identifier);
    TableCellView* cell = nullptr;
    if (pool != _cellPool.end() && !pool->empty()) {
        cell = pool->back();
        pool->pop_back();
        cell->prepareForReuse();
    } else {
        auto factory = _factories.constFind(identifier);
        if (factory == _factories.constEnd() || !*factory)
            return nullptr;
        cell = (*factory)();
        if (!cell)
            return nullptr;
        cell->setIdentifier(identifier);
    }
    // Remembered until a row takes the cell. Whatever the delegate asked for and didn't return
    // goes back through returnUnusedCells.
    _handedOut.emplace_back(cell);
    return cell;
}

TableCellView* PlainTableView::viewAtColumn(int column, int row, bool makeIfNecessary)
{
    // A row view holds a single cell, so only column 0 has one.
    if (column != 0)
        return nullptr;
    TableRowView* rowView = rowViewAtRow(row, makeIfNecessary);
    return rowView ? rowView->_cell : nullptr;
}

// A view made here may lie outside the visible range; it then lasts until the next layoutRows
// recycles it.
TableRowView* PlainTableView::rowViewAtRow(int row, bool makeIfNecessary)
{
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    auto it = _live.find(row);
    if (it != _live.end())
        return it->second;
    if (!makeIfNecessary)
        return nullptr;
    const unsigned generation = _generation;
    TableRowView* rowView = acquireRowView(row);
    returnUnusedCells();
    // Returning the cells may be preceded by row changes from the delegate, and the view may then
    // already be recycled or stand for another row.
    return generation == _generation ? rowView : nullptr;
}

// Climbs from the view to the row view around it, so any widget inside a cell will do. Gives -1
// for a view of another table, one outside the rows, or one waiting in the pool.
int PlainTableView::rowForView(const QWidget* view) const
{
    for (const QWidget* w = view; w && w != viewport(); w = w->parentWidget()) {
        if (auto* rowView = qobject_cast<const TableRowView*>(w))
            return rowView->_table == this && !rowView->_pooled ? rowView->_row : -1;
    }
    return -1;
}

void PlainTableView::enumerateAvailableRowViews(const std::function<void(TableRowView*, int)>& block) const
{
    // A copy: the block may change the rows.
    std::vector<QPointer<TableRowView>> rowViews;
    rowViews.reserve(_live.size());
    for (const auto& [row, rowView] : _live)
        rowViews.emplace_back(rowView);
    for (const auto& rowView : rowViews)
        if (rowView && !rowView->_pooled)
            block(rowView, rowView->_row);
}

// Builds the view of one row and enters it in the live map. The cell is asked for first, because
// that call may change the rows; null comes back when it did. A null cell from the delegate is
// allowed and gives an empty row.
TableRowView* PlainTableView::acquireRowView(int row)
{
    const unsigned generation = _generation;
    TableCellView* cell = cellForRow(row);
    if (generation != _generation || row >= numberOfRows()) {
        // The delegate changed the rows while making the cell: the row may be gone.
        if (cell) {
            _handedOut.erase(std::remove(_handedOut.begin(), _handedOut.end(), QPointer<TableCellView>(cell)),
                             _handedOut.end());
            recycleCell(cell);
        }
        return nullptr;
    }
    TableRowView* rowView = nullptr;
    if (cell) {
        _handedOut.erase(std::remove(_handedOut.begin(), _handedOut.end(), QPointer<TableCellView>(cell)),
                         _handedOut.end());
        for (auto& pooled : _cellPool) // a cell the delegate made itself may sit in the pool
            pooled.erase(std::remove(pooled.begin(), pooled.end(), cell), pooled.end());
        // Looks for the row view that still holds the cell. The pair can only be reused as a whole
        // if it belongs to this table and is in the pool.
        auto* holder = qobject_cast<TableRowView*>(cell->parentWidget());
        if (holder && holder->_table == this && holder->_cell == cell) {
            if (holder->_pooled) {
                // The recycled cell still sits in its old row view: take both, no reparenting.
                _rowPool.erase(std::remove(_rowPool.begin(), _rowPool.end(), holder), _rowPool.end());
                rowView = holder;
            } else {
                holder->takeCell(); // handed back while another row shows it: that row goes empty
            }
        }
    }
    if (!rowView) {
        rowView = takeEmptyRowView();
        rowView->setCell(cell);
    }
    rowView->_pooled = false;
    rowView->_row = row;
    // The delegate may have caused a view to be made for this same row meanwhile. Each row has one
    // live view, so the older one is recycled before the entry is overwritten.
    auto existing = _live.find(row);
    if (existing != _live.end() && existing->second != rowView)
        recycleRowView(existing->second);
    _live[row] = rowView;
    configureRowView(rowView, row);
    rowView->setGroupRow(isGroupRowAt(row));
    placeRowView(rowView, row);
    applySelectionLook(rowView, _selection.contains(row));
    rowView->setDropTarget(row == _dropTargetRow);
    rowView->show();
    // Cells parked on the viewport were hidden explicitly, and showing the row view doesn't undo
    // that.
    if (cell && cell->isHidden())
        cell->show();
    // New row views are siblings of the indicator and would otherwise cover it.
    _dropIndicator->raise();
    return rowView;
}

// Looks first for a pooled view without a cell, so that pooled pairs of view and cell stay
// together for reuse. Failing that, it splits the pair pooled last, and only with an empty pool
// does it create a view, owned by the viewport.
TableRowView* PlainTableView::takeEmptyRowView()
{
    for (auto it = _rowPool.rbegin(); it != _rowPool.rend(); ++it) {
        if (!(*it)->_cell) {
            TableRowView* rowView = *it;
            // A reverse iterator's base points one element further on, so the step forward is
            // needed to erase the very element found.
            _rowPool.erase(std::next(it).base());
            return rowView;
        }
    }
    if (!_rowPool.empty()) {
        TableRowView* rowView = _rowPool.back();
        _rowPool.pop_back();
        if (TableCellView* cell = rowView->takeCell()) {
            // The cell stays in the reuse pool, parked on the viewport.
            cell->hide();
            cell->setParent(viewport());
        }
        return rowView;
    }
    return new TableRowView(this, viewport());
}

// Hides a view and pools it with its cell still inside, which saves reparenting when both are used
// again. The live map isn't touched: the caller must remove or replace the entry.
void PlainTableView::recycleRowView(TableRowView* rowView)
{
    rowView->hide();
    rowView->_pooled = true;
    rowView->_row = -1;
    rowView->setSelected(false);
    rowView->setDropTarget(false);
    if (TableCellView* cell = rowView->_cell) {
        if (!cell->identifier().isEmpty() && _factories.contains(cell->identifier())) {
            _cellPool[cell->identifier()].push_back(cell);
        } else {
            // Not ours to reuse. Deleted later: the cell may be inside its own event handler.
            rowView->takeCell();
            cell->hide();
            cell->deleteLater();
        }
    }
    _rowPool.push_back(rowView);
}

// Puts back a cell that no row took. A cell shown by a row or adopted by a foreign parent is left
// alone, one without a registered identifier is deleted later, and one already pooled isn't added
// twice, as it could then be handed to two rows.
void PlainTableView::recycleCell(TableCellView* cell)
{
    if (!cell)
        return;
    auto* holder = qobject_cast<TableRowView*>(cell->parentWidget());
    if (holder && holder->_table == this && holder->_cell == cell && !holder->_pooled)
        return; // shown by a row
    const QWidget* parent = cell->parentWidget();
    if (parent && parent != viewport() && !(holder && holder->_table == this))
        return; // taken over by someone else
    if (cell->identifier().isEmpty() || !_factories.contains(cell->identifier())) {
        cell->hide();
        cell->deleteLater();
        return;
    }
    auto& pool = _cellPool[cell->identifier()];
    if (std::find(pool.begin(), pool.end(), cell) != pool.end())
        return;
    // A cell inside its own pooled row view can stay there; any other is hidden and parked on the
    // viewport.
    if (!(holder && holder->_pooled && holder->_cell == cell)) {
        if (holder)
            holder->takeCell();
        cell->hide();
        if (cell->parentWidget() != viewport())
            cell->setParent(viewport());
    }
    pool.push_back(cell);
}

// The list is swapped out first, so cells handed out while it is being worked through are kept for
// the next call.
void PlainTableView::returnUnusedCells()
{
    std::vector<QPointer<TableCellView>> handedOut;
    handedOut.swap(_handedOut);
    for (const auto& cell : handedOut)
        if (cell)
            recycleCell(cell);
}

// Offsets count from the top of the content, widgets from the top of the viewport, so the scroll
// value is subtracted.
void PlainTableView::placeRowView(TableRowView* rowView, int row)
{
    const int top = _offsets[size_t(row)] - verticalScrollBar()->value();
    const QRect geometry(0, top, viewport()->width(), _heights[size_t(row)]);
    if (rowView->geometry() != geometry)
        rowView->setGeometry(geometry);
}

// With the highlight style None the row still counts as selected, but its cell keeps the normal
// background.
void PlainTableView::applySelectionLook(TableRowView* rowView, bool selected)
{
    rowView->setSelected(selected);
    if (TableCellView* cell = rowView->_cell)
        cell->setBackgroundStyle(selected && _highlightStyle != SelectionHighlightStyle::None
                                     ? BackgroundStyle::Emphasized
                                     : BackgroundStyle::Normal);
}

// Makes the live views match the scroll position. With rows of 20, a view of 100 and a scroll
// value of 200, rows 10 to 14 are visible and 8 to 16 are laid out. An empty table or a view
// without height recycles everything.
void PlainTableView::layoutRows()
{
    // Delegate calls and scroll bar changes can lead back here. The inner call only asks for
    // another pass, since working on the live map now would upset the loops of the outer one.
    if (_inLayout) {
        _layoutAgain = true;
        return;
    }
    _inLayout = true;
    int passes = 0;
    do {
        _layoutAgain = false;
        const unsigned generation = _generation;
        const int count = numberOfRows();
        const int top = verticalScrollBar()->value();
        const int viewHeight = viewport()->height();
        int first = 0;
        int last = -1;
        if (count > 0 && viewHeight > 0) {
            first = std::max(0, rowIndexAtY(top) - overscanRows);
            last = std::min(count - 1, rowIndexAtY(top + viewHeight - 1) + overscanRows);
        }
        // Recycling comes before building, so the cells and views that scrolled out can serve the
        // rows that scroll in.
        for (auto it = _live.begin(); it != _live.end();) {
            if (it->first < first || it->first > last) {
                recycleRowView(it->second);
                it = _live.erase(it);
            } else {
                ++it;
            }
        }
        for (int row = first; row <= last; ++row) {
            auto it = _live.find(row);
            if (it != _live.end()) {
                placeRowView(it->second, row);
                continue;
            }
            acquireRowView(row);
            // The range and the remaining row numbers were computed for the old rows, so the pass
            // is given up and started afresh.
            if (generation != _generation) {
                _layoutAgain = true; // the delegate changed the rows while making a cell
                break;
            }
        }
    } while (_layoutAgain && ++passes < 8);
    // The limit of 8 passes ends the loop even if the delegate changes the rows each time; a
    // request still open then is dropped.
    _layoutAgain = false;
    returnUnusedCells();
    _inLayout = false;
}

// Recycles before asking the delegate: the pool hands out its newest cell first, so a request for
// the same identifier gets this row's own cell back.
void PlainTableView::reloadRowView(int row)
{
    auto it = _live.find(row);
    if (it == _live.end())
        return;
    recycleRowView(it->second);
    _live.erase(it);
    acquireRowView(row);
}

// Updates indentation, disclosure mark and group look without asking for a new cell, unlike
// reloadRowView.
void PlainTableView::refreshRowPresentation(int row)
{
    auto it = _live.find(row);
    if (it == _live.end())
        return;
    configureRowView(it->second, row);
    it->second->setGroupRow(isGroupRowAt(row));
}

// Marks the row a drop would land on; -1 clears the mark. Row changes move the number along, and
// views built later read it in acquireRowView.
void PlainTableView::setDropTargetRow(int row)
{
    if (_dropTargetRow == row)
        return;
    _dropTargetRow = row;
    for (auto& [r, rowView] : _live)
        rowView->setDropTarget(r == row);
}

// Takes a rectangle in viewport coordinates; an empty one hides the line.
void PlainTableView::setDropIndicator(const QRect& line)
{
    if (line.isEmpty()) {
        _dropIndicator->hide();
        return;
    }
    _dropIndicator->setGeometry(line);
    _dropIndicator->raise();
    _dropIndicator->show();
    _dropIndicator->update();
}

// ---- hooks ----

TableCellView* PlainTableView::cellForRow(int row)
{
    if (!_delegate)
        return nullptr;
    return _delegate->viewForTableColumn(this, _columns.empty() ? nullptr : _columns.front().get(), row);
}

int PlainTableView::heightForRow(int row)
{
    return _delegate ? _delegate->heightOfRow(this, row) : _rowHeight;
}

bool PlainTableView::isGroupRowAt(int row)
{
    return _delegate && _delegate->isGroupRow(this, row);
}

void PlainTableView::notifySelectionDidChange()
{
    if (_delegate)
        _delegate->tableViewSelectionDidChange(this);
}

// Tries the delegate's own text, then the cell on show, and at last makes a cell just to read its
// text. That last way lets type selection reach rows that have no view.
QString PlainTableView::typeSelectStringForRow(int row)
{
    if (_delegate)
        if (auto text = _delegate->typeSelectStringForRow(this, row))
            return *text;
    if (TableRowView* rowView = rowViewAtRow(row, false))
        return rowView->_cell ? rowView->_cell->typeSelectText() : QString();
    TableCellView* scratch = cellForRow(row);
    const QString text = scratch ? scratch->typeSelectText() : QString();
    if (scratch) {
        // The scratch cell goes straight back to the pool, so a search over many rows can reuse
        // one cell rather than gather a new one for each row.
        _handedOut.erase(std::remove(_handedOut.begin(), _handedOut.end(), QPointer<TableCellView>(scratch)),
                         _handedOut.end());
        recycleCell(scratch);
    }
    return text;
}

// A plain table has no indentation and no disclosure mark; an outline overrides this to supply
// them.
void PlainTableView::configureRowView(TableRowView* rowView, int)
{
    rowView->setLayout(0, TableRowView::Disclosure::None, 0);
}

// True means that the click was used up, and beginPress then starts neither a selection nor a
// drag.
bool PlainTableView::handleDisclosureClick(int, QPoint)
{
    return false;
}

// False means that no drag began, and mouseMoveEvent then extends the selection instead.
bool PlainTableView::startDrag(const IndexSet&, QPoint)
{
    return false;
}

QMenu* PlainTableView::menuForEvent(QContextMenuEvent*)
{
    return _menu;
}

// ---- geometry ----

void PlainTableView::setRowHeight(int height)
{
    // Rows already in the table keep their height until it is asked for again.
    _rowHeight = std::max(0, height);
}

// In viewport coordinates, so a row scrolled out of sight gets a rectangle outside the view. An
// unknown row gives an empty one.
QRect PlainTableView::rectOfRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    return QRect(0, _offsets[size_t(row)] - verticalScrollBar()->value(), viewport()->width(),
                 _heights[size_t(row)]);
}

// Gives -1 beside the rows and in the blank space below the last one, where rowIndexAtY would give
// the nearest row.
int PlainTableView::rowAtPoint(QPoint point) const
{
    const int y = point.y() + verticalScrollBar()->value();
    if (point.x() < 0 || point.x() >= viewport()->width() || y < 0 || y >= _offsets.back())
        return -1;
    return rowIndexAtY(y);
}

// Scrolls as little as needed. In a view of 100, a row from 300 to 330 below the visible part
// moves the bar to 230. A row taller than the view is aligned at its top, hence the smaller of the
// two values.
void PlainTableView::scrollRowToVisible(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = _offsets[size_t(row)];
    const int bottom = top + _heights[size_t(row)];
    const int viewHeight = viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewHeight)
        bar->setValue(std::min(top, bottom - viewHeight));
    layoutRows();
}

// ---- selection ----

int PlainTableView::selectedRow() const
{
    // The row touched last may have been deselected since, so it counts only while it is still
    // selected.
    if (_lastSelected >= 0 && _selection.contains(_lastSelected))
        return _lastSelected;
    return _selection.last();
}

// Drops rows out of range and does nothing if the set stays the same, so no notice is sent then.
// The rules on empty and multiple selection are the callers' duty. The notice comes last, and code
// after a call must expect that the listener changed the rows or deleted the table.
void PlainTableView::setSelection(const IndexSet& rows, bool notify)
{
    const int count = numberOfRows();
    IndexSet valid;
    for (int row : rows)
        if (row >= 0 && row < count)
            valid.add(row);
    if (valid == _selection)
        return;
    _selection = valid;
    for (auto& [row, rowView] : _live) {
        const bool selected = _selection.contains(row);
        if (selected != rowView->isSelected())
            applySelectionLook(rowView, selected);
    }
    if (notify)
        notifySelectionDidChange();
}

// Without multiple selection only the last valid row counts: 2 and 5 select 5. Extending then
// replaces the old row, or keeps it if no valid row was given. A call that would break the rule
// against an empty selection changes nothing.
void PlainTableView::selectRowIndexes(const IndexSet& rows, bool byExtendingSelection)
{
    const int count = numberOfRows();
    IndexSet wanted;
    int last = -1;
    for (int row : rows)
        if (row >= 0 && row < count) {
            wanted.add(row);
            last = row;
        }
    if (!_allowsMultipleSelection && wanted.count() > 1)
        wanted = IndexSet(last);
    IndexSet target = wanted;
    if (byExtendingSelection) {
        if (_allowsMultipleSelection)
            target.add(_selection);
        else if (wanted.isEmpty())
            target = _selection;
    }
    if (target.isEmpty() && !_allowsEmptySelection && count > 0)
        return;
    // Set before setSelection, so the listener already gets the right answer from selectedRow.
    if (last >= 0) {
        _lastSelected = last;
        _anchor = last;
    }
    setSelection(target, true);
}

void PlainTableView::deselectRow(int row)
{
    if (!_selection.contains(row))
        return;
    IndexSet target = _selection;
    target.remove(row);
    if (target.isEmpty() && !_allowsEmptySelection)
        return;
    setSelection(target, true);
}

void PlainTableView::deselectAll()
{
    if (!_allowsEmptySelection)
        return;
    setSelection({}, true);
}

void PlainTableView::selectAll()
{
    if (!_allowsMultipleSelection || numberOfRows() == 0)
        return;
    setSelection(IndexSet::range(0, numberOfRows()), true);
}

// Turning this off selects nothing by itself; finishRowChanges applies the rule at the next change
// of rows.
void PlainTableView::setAllowsEmptySelection(bool allows)
{
    _allowsEmptySelection = allows;
}

void PlainTableView::setSelectionHighlightStyle(SelectionHighlightStyle style)
{
    _highlightStyle = style;
    for (auto& [row, rowView] : _live) {
        applySelectionLook(rowView, _selection.contains(row));
        rowView->layoutCell();
        rowView->update();
    }
}

void PlainTableView::setStyle(Style style)
{
    _style = style;
    for (auto& [row, rowView] : _live) {
        rowView->layoutCell();
        rowView->update();
    }
}

void PlainTableView::setBackgroundColor(const QColor& color)
{
    _backgroundColor = color;
    viewport()->update();
}

void PlainTableView::setSelectionColor(const QColor& color)
{
    _selectionColor = color;
    for (auto& [row, rowView] : _live)
        rowView->update();
}

// ---- events ----

void PlainTableView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QColor color = _backgroundColor.isValid() ? _backgroundColor : palette().color(QPalette::Base);
    // A fully transparent colour paints nothing, so what lies behind the viewport can show.
    // Without a valid colour the palette's base colour is used.
    if (color.alpha() > 0)
        painter.fillRect(event->rect(), color);
}

void PlainTableView::resizeEvent(QResizeEvent*)
{
    // The range comes first, because it may move the scroll value that the layout reads. The
    // layout also gives the rows their new width.
    updateScrollRange();
    layoutRows();
}

// The distances aren't needed, as layoutRows places each row from the bar's current value.
void PlainTableView::scrollContentsBy(int, int)
{
    layoutRows();
}

// Turns a click into a selection. Control toggles a row, Shift selects from the anchor, and a
// plain click selects one row and sets the anchor; Control wins if both are held. A click outside
// the rows clears the selection, if it may be empty and no modifier is held.
void PlainTableView::selectFromClick(int row, Qt::KeyboardModifiers modifiers, bool pressOnSelected)
{
    const bool toggle = modifiers & Qt::ControlModifier;
    const bool range = modifiers & Qt::ShiftModifier;
    if (row < 0) {
        if (_allowsEmptySelection && !toggle && !range)
            setSelection({}, true);
        return;
    }
    if (_allowsMultipleSelection && toggle && !pressOnSelected) {
        IndexSet target = _selection;
        if (target.contains(row)) {
            target.remove(row);
            if (target.isEmpty() && !_allowsEmptySelection)
                return;
        } else {
            target.add(row);
            _lastSelected = row;
        }
        _anchor = row;
        setSelection(target, true);
        return;
    }
    if (_allowsMultipleSelection && range && _anchor >= 0 && _anchor < numberOfRows()) {
        _lastSelected = row;
        // The anchor stays put, so further Shift clicks turn around it: with anchor 3, a click on
        // 7 selects 3 to 7, and one on 1 then selects 1 to 3.
        setSelection(IndexSet::range(std::min(_anchor, row), std::abs(_anchor - row) + 1), true);
        return;
    }
    // Reached with Control only when multiple selection is off: the one selected row can be
    // switched off.
    if (toggle && _selection.contains(row)) {
        if (_allowsEmptySelection)
            setSelection({}, true);
        return;
    }
    _anchor = row;
    _lastSelected = row;
    setSelection(IndexSet(row), true);
}

// Shared start of single and double clicks. False means that the press isn't for selection: it was
// another button or hit a disclosure mark.
bool PlainTableView::beginPress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    // Cleared before the disclosure handler runs, so a press it takes leads to no drag and its
    // release sends no action.
    _pressed = false;
    if (row >= 0 && handleDisclosureClick(row, point))
        return false;
    _pressed = true;
    _pressRow = row;
    _pressPoint = point;
    return true;
}

void PlainTableView::mousePressEvent(QMouseEvent* event)
{
    if (!beginPress(event))
        return;
    const int row = _pressRow;
    _dragTried = false;
    _doublePending = false;
    // The row counts as the event's row from the press until the action has run on release.
    _eventRow = row;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // A press inside a selection of several rows may start a drag of all of them: the
    // selection shrinks to the row only on release.
    _pressOnSelected = row >= 0 && _selection.contains(row) && modifiers == Qt::NoModifier;
    if (!_pressOnSelected)
        selectFromClick(row, modifiers, false);
}

void PlainTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    if (!_dragTried) {
        // The pointer must travel the platform's drag distance first, so a shaky click doesn't
        // become a drag.
        if (_pressRow < 0 || (point - _pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before the call, so a press tries to start a drag only once, even if move events
        // arrive during it.
        _dragTried = true;
        const IndexSet rows = _selection.contains(_pressRow) ? _selection : IndexSet(_pressRow);
        // Foreign code runs during the drag and may delete this table, so members are touched
        // afterwards only while the guard holds.
        QPointer<PlainTableView> self(this);
        if (startDrag(rows, _pressPoint)) {
            if (self) {
                _pressed = false;
                _pressOnSelected = false;
                _eventRow = -1;
            }
            return;
        }
    }
    // No drag: the pointer extends the selection over the rows it passes.
    if (_pressRow < 0)
        return;
    // The x position is clamped, so a pointer that strays sideways out of the view still extends
    // the selection.
    const int row = rowAtPoint(QPoint(std::clamp(point.x(), 0, viewport()->width() - 1), point.y()));
    if (row < 0)
        return;
    _pressOnSelected = false;
    if (_allowsMultipleSelection && _anchor >= 0)
        setSelection(IndexSet::range(std::min(_anchor, row), std::abs(_anchor - row) + 1), true);
    else
        setSelection(IndexSet(row), true);
    _lastSelected = row;
}

void PlainTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_pressed)
        return;
    _pressed = false;
    if (_doublePending) {
        _doublePending = false; // the double click has had its action
        return;
    }
    QPointer<PlainTableView> self(this);
    if (_pressOnSelected) {
        // The press ended without a drag, so a selection of several rows now shrinks to the row
        // clicked.
        _pressOnSelected = false;
        selectFromClick(_pressRow, Qt::NoModifier, true);
        if (!self)
            return;
    }
    _eventRow = _pressRow;
    if (_action)
        _action();
    if (self)
        _eventRow = -1;
}

// Some platforms follow the double click with a release, some do not: its action is sent here.
void PlainTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!beginPress(event))
        return;
    const int row = _pressRow;
    // No drag starts from the second press of a double click.
    _dragTried = true;
    _pressOnSelected = false;
    // Makes a release that follows skip the single click action. If none follows, the next press
    // clears the mark.
    _doublePending = true;
    QPointer<PlainTableView> self(this);
    // A row that is already selected keeps the selection as it is, so the action sees all selected
    // rows.
    if (row < 0 || !_selection.contains(row))
        selectFromClick(row, event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier), false);
    if (!self)
        return;
    _eventRow = row;
    if (_doubleAction)
        _doubleAction();
    if (self)
        _eventRow = -1;
}

void PlainTableView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QPointer<PlainTableView> self(this);
    // A menu opened from the keyboard has no row under the pointer.
    _eventRow = event->reason() == QContextMenuEvent::Mouse ? rowAtPoint(event->pos()) : -1;
    if (QMenu* menu = menuForEvent(event))
        menu->exec(event->globalPos());
    if (self)
        _eventRow = -1;
}

bool PlainTableView::handleNavigationKey(QKeyEvent* event)
{
    // Some platforms mark arrow keys as keypad keys, which mustn't count as a modifier here.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = !(modifiers & ~Qt::ShiftModifier);
    const int count = numberOfRows();
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
    // Moves from the row touched last. With nothing selected, Up starts at the last row and Down
    // at the first; at the ends the row stays. An empty table still uses up the key.
    case Qt::Key_Down: {
        if (!plain)
            return false;
        if (count == 0)
            return true;
        const int current = selectedRow();
        int next;
        if (event->key() == Qt::Key_Up)
            next = current < 0 ? count - 1 : std::max(0, current - 1);
        else
            next = current < 0 ? 0 : std::min(count - 1, current + 1);
        selectRowFromKeyboard(next, modifiers & Qt::ShiftModifier);
        return true;
    }
    // Home, End and the page keys only scroll; the selection stays where it is.
    case Qt::Key_Home:
        if (!plain)
            return false;
        bar->setValue(0);
        return true;
    case Qt::Key_End:
        if (!plain)
            return false;
        bar->setValue(bar->maximum());
        return true;
    case Qt::Key_PageUp:
        if (!plain)
            return false;
        bar->setValue(bar->value() - bar->pageStep());
        return true;
    case Qt::Key_PageDown:
        if (!plain)
            return false;
        bar->setValue(bar->value() + bar->pageStep());
        return true;
    default:
        break;
    }
    if (event->matches(QKeySequence::SelectAll) && _allowsMultipleSelection) {
        selectAll();
        return true;
    }
    return false;
}

// With Shift the anchor stays and the other end moves: from anchor 4, two steps down select 4 to
// 6, and one step up then gives 4 to 5. Scrolling comes after the notice, and only if the table
// outlived it.
void PlainTableView::selectRowFromKeyboard(int row, bool extend)
{
    QPointer<PlainTableView> self(this);
    if (extend && _allowsMultipleSelection) {
        if (_anchor < 0)
            _anchor = row;
        _lastSelected = row;
        setSelection(IndexSet::range(std::min(_anchor, row), std::abs(_anchor - row) + 1), true);
    } else {
        _anchor = row;
        _lastSelected = row;
        setSelection(IndexSet(row), true);
    }
    if (self)
        scrollRowToVisible(row);
}

// Collects typed letters into a word and selects the next row whose text begins with it, ignoring
// case. True means that the key was used, even if no row matched.
bool PlainTableView::typeSelect(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    if (!_typeSelectClock.isValid() || _typeSelectClock.elapsed() > typeSelectPauseMs)
        _typeSelectBuffer.clear();
    // A space inside a word is part of it; only a leading one is left to others.
    if (_typeSelectBuffer.isEmpty() && text.trimmed().isEmpty())
        return false; // a space alone is a key for the owner
    _typeSelectClock.restart();
    _typeSelectBuffer += text;

    const int count = numberOfRows();
    if (count == 0)
        return true;
    const int current = std::max(0, selectedRow());
    // A new word starts after the selected row, so that pressing one letter walks its rows.
    const int start = _typeSelectBuffer.size() == 1 ? current + 1 : current;
    for (int i = 0; i < count; ++i) {
        // Wraps around the end: with 5 rows and a search from row 4, the order is 4, 0, 1, 2, 3.
        const int row = (start + i) % count;
        if (typeSelectStringForRow(row).startsWith(_typeSelectBuffer, Qt::CaseInsensitive)) {
            selectRowFromKeyboard(row, false);
            return true;
        }
    }
    return true;
}

// Navigation comes first, then type selection; keys that neither uses are passed on through
// keyDown.
void PlainTableView::keyPressEvent(QKeyEvent* event)
{
    if (handleNavigationKey(event)) {
        event->accept();
        return;
    }
    if (_allowsTypeSelect && typeSelect(event)) {
        event->accept();
        return;
    }
    // Ignored before the signal is sent, so a receiver can still accept the event; otherwise it
    // goes on to the parent widget.
    event->ignore();
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return; // a modifier alone is no command
    default:
        break;
    }
    Q_EMIT keyDown(event);
}

// The result is false in all cases, so that a caller can report and refuse in one return
// statement.
bool PlainTableView::reportMisuse(const QString& message, const QString& function, const QString& file)
{
    qWarning("%s: %s", qPrintable(function), qPrintable(message));
    Common::report(message, file, function);
    return false;
}

} // namespace quenlark
