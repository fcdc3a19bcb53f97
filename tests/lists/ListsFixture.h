#pragma once

// Small data sources for the table and outline tests: rows of texts, and a tree of ids whose
// questions are counted.

#include "toolkit/lists/OutlineViewDataSource.h"
#include "toolkit/lists/Pasteboard.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/PlainTableView.h"
#include "toolkit/lists/TableCellView.h"
#include "toolkit/lists/TableRowView.h"

#include <QHash>
#include <QLabel>
#include <QStringList>

namespace lists_test {

using namespace quenlark;

// A cell that shows one text; reuse must clear it.
class TextCell : public TableCellView {
    Q_OBJECT
public:
    explicit TextCell(QWidget* parent = nullptr) : TableCellView(parent), label(new QLabel(this)) { }
    void prepareForReuse() override
    {
        ++reuses;
        label->clear();
    }
    void resizeEvent(QResizeEvent*) override { label->setGeometry(rect()); }

    QLabel* const label;
    int reuses = 0;
};

inline const QString textCell = QStringLiteral("Text");

inline void registerTextCell(PlainTableView* table)
{
    table->registerCell(textCell, [] { return new TextCell; });
}

// The text a row's cell shows, or a marker when the row has no cell.
inline QString shownText(PlainTableView* table, int row)
{
    auto* cell = qobject_cast<TextCell*>(table->viewAtColumn(0, row, false));
    return cell ? cell->label->text() : QStringLiteral("<no cell>");
}

inline int liveCells(const QWidget* table)
{
    return int(table->findChildren<TableCellView*>().size());
}

// Rows of texts for a table.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    QStringList rows;
    std::function<int(int)> height; // none: the table's row height
    int selectionChanges = 0;
    int cellsAsked = 0;

    int numberOfRowsInTableView(PlainTableView*) override { return int(rows.size()); }
    TableCellView* viewForTableColumn(PlainTableView* table, TableColumn*, int row) override
    {
        ++cellsAsked;
        auto* cell = qobject_cast<TextCell*>(table->makeView(textCell, this));
        if (cell)
            cell->label->setText(rows.value(row));
        return cell;
    }
    int heightOfRow(PlainTableView* table, int row) override
    {
        return height ? height(row) : TableViewDelegate::heightOfRow(table, row);
    }
    void tableViewSelectionDidChange(PlainTableView*) override { ++selectionChanges; }
    std::optional<QString> typeSelectStringForRow(PlainTableView*, int row) override { return rows.value(row); }
};

// A tree of ids: children[""] is the top level. Items are the id strings. Counts every
// question so that tests can see what the outline asks and when.
class Tree : public OutlineViewDataSource, public OutlineViewDelegate {
public:
    QHash<QString, QStringList> children;
    QSet<QString> groups;           // group rows without a disclosure triangle
    QHash<QString, int> refuseExpansion; // how many user expansions to refuse
    QHash<QString, int> countAsked;
    QHash<QString, int> childAsked;
    QStringList cellsAsked;
    QStringList expansionsAsked;
    int selectionChanges = 0;

    static QString idOf(const OutlineItem& item)
    {
        const QString* id = item.get<QString>();
        return id ? *id : QString();
    }

    int numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item) override
    {
        const QString id = idOf(item);
        ++countAsked[id];
        return int(children.value(id).size());
    }
    OutlineItem child(PlainOutlineView*, int index, const OutlineItem& item) override
    {
        const QString id = idOf(item);
        ++childAsked[id];
        const QStringList list = children.value(id);
        if (index < 0 || index >= list.size())
            return OutlineItem(0); // an inert placeholder
        return OutlineItem(list[index]);
    }
    bool isItemExpandable(PlainOutlineView*, const OutlineItem& item) override
    {
        return !children.value(idOf(item)).isEmpty();
    }
    TableCellView* viewForTableColumn(PlainOutlineView* outline, TableColumn*, const OutlineItem& item) override
    {
        if (!item.is<QString>())
            return nullptr;
        cellsAsked.append(idOf(item));
        auto* cell = qobject_cast<TextCell*>(outline->makeView(textCell, this));
        if (cell)
            cell->label->setText(idOf(item));
        return cell;
    }
    bool isGroupItem(PlainOutlineView*, const OutlineItem& item) override { return groups.contains(idOf(item)); }
    bool shouldShowOutlineCellForItem(PlainOutlineView*, const OutlineItem& item) override
    {
        return !groups.contains(idOf(item));
    }
    bool shouldExpandItem(PlainOutlineView*, const OutlineItem& item) override
    {
        const QString id = idOf(item);
        expansionsAsked.append(id);
        if (refuseExpansion.value(id) > 0) {
            --refuseExpansion[id];
            return false;
        }
        return true;
    }
    void outlineViewSelectionDidChange(PlainOutlineView*) override { ++selectionChanges; }
};

// The ids of the outline's rows, in order.
inline QStringList rowIds(const PlainOutlineView& outline)
{
    QStringList ids;
    for (int row = 0; row < outline.numberOfRows(); ++row)
        ids.append(Tree::idOf(outline.itemAtRow(row)));
    return ids;
}

inline QStringList selectedIds(const PlainOutlineView& outline)
{
    QStringList ids;
    for (int row : outline.selectedRowIndexes())
        ids.append(Tree::idOf(outline.itemAtRow(row)));
    return ids;
}

inline const QString nodeType = QStringLiteral("app.test.node");

// A data source that drops like the tree controllers: a drop between rows lands on the row
// below the gap when the parent has one there; outside any item no feedback is drawn.
class DropTree : public Tree {
public:
    OutlineItem acceptedItem{QStringLiteral("<none>")};
    int acceptedIndex = -9;
    QStringList droppedIds;
    QStringList written;
    QList<OutlineItem> draggedItems;
    bool refuse = false;

    std::optional<PasteboardItem> pasteboardWriterForItem(PlainOutlineView*, const OutlineItem& item) override
    {
        written.append(idOf(item));
        PasteboardItem pasteboard;
        pasteboard.setString(idOf(item), nodeType);
        return pasteboard;
    }
    void draggingSessionWillBegin(PlainOutlineView*, DraggingSession& session, QPoint, const QList<OutlineItem>& items) override
    {
        session.draggingFormation = DraggingFormation::List;
        draggedItems = items;
    }
    DragOperation validateDrop(PlainOutlineView* outline, const DraggingInfo&, const OutlineItem& item, int index) override
    {
        if (refuse)
            return DragOperation::None;
        if (item.is<QString>()) {
            outline->setDraggingDestinationFeedbackStyle(PlainOutlineView::DraggingDestinationFeedbackStyle::Regular);
            if (index != PlainOutlineView::dropOnItemIndex) {
                const OutlineItem child = outline->child(index, item);
                if (!child.isNull())
                    outline->setDropItem(child, PlainOutlineView::dropOnItemIndex);
            }
        } else {
            outline->setDraggingDestinationFeedbackStyle(PlainOutlineView::DraggingDestinationFeedbackStyle::None);
        }
        return DragOperation::Move;
    }
    bool acceptDrop(PlainOutlineView*, const DraggingInfo& info, const OutlineItem& item, int index) override
    {
        acceptedItem = item;
        acceptedIndex = index;
        droppedIds.clear();
        for (const PasteboardItem& pasteboard : info.pasteboardItems())
            droppedIds.append(pasteboard.stringForType(nodeType).value_or(QString()));
        return true;
    }
};

} // namespace lists_test
