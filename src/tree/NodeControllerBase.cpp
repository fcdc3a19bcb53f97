#include "tree/NodeControllerBase.h"

#include "edits/Changes.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "tree/TreeState.h"

#include <data/Schema.h>

#include <QKeyEvent>

namespace quenlark {

namespace {
QColor background()
{
    return Colors::pick(Colors::backgroundLight(), Colors::backgroundDark());
}

QColor border()
{
    return Colors::pick(Colors::borderLight(), Colors::borderDark());
}
} // namespace

NodeControllerBase::NodeControllerBase(QObject* parent)
    : ViewController(parent)
    , searchView(new SearchView)
    , outlineView(new OutlineView)
{
}

NodeControllerBase::~NodeControllerBase()
{
    // Before the view loads, the two views belong to nobody else.
    if (!searchView->parent())
        delete searchView;
    if (!outlineView->parent())
        delete outlineView;
}

void NodeControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();

    setBackgroundColor(searchView, background());
    setBorderColor(searchView, border());
    outlineView->backgroundColor = background();
    outlineView->outlineView->setBackgroundColor(outlineView->backgroundColor);

    QWidget* root = view();
    searchView->setParent(root);
    outlineView->setParent(root);
    pinTop(searchView, nullptr, 0);
    pinLeft(searchView, nullptr, 0);
    pinRight(searchView, nullptr, 0);
    pinHeight(searchView, searchHeight);
    pinTop(outlineView, searchView, 0);
    pinLeft(outlineView, nullptr, 0);
    pinRight(outlineView, nullptr, 0);
    pinBottom(outlineView, nullptr, 0);

    PlainOutlineView* outline = outlineView->outlineView;
    outline->setAction([this] { singleClick(); });
    outline->setDoubleAction([this] { doubleClick(); });
    outline->registerForDraggedTypes({channelNode, folderNode});
    outline->registerCell(NodeItem::identifier, [] { return new NodeItem; });
    connect(outline, &PlainTableView::keyDown, this, [this](QKeyEvent* event) { keyDown(event); });
}

void NodeControllerBase::keyDown(QKeyEvent*) {}

void NodeControllerBase::appearanceChanged()
{
    const QColor color = background();
    if (isViewLoaded())
        setBackgroundColor(view(), color);
    setBackgroundColor(searchView, color);
    setBorderColor(searchView, border());
    outlineView->backgroundColor = color;
    outlineView->outlineView->setBackgroundColor(color);
    outlineView->outlineView->enumerateAvailableRowViews([](TableRowView* rowView, int) {
        if (auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0)))
            item->updateColors();
    });
}

void NodeControllerBase::markSelectedRows()
{
    PlainOutlineView* outline = outlineView->outlineView;
    const IndexSet selected = outline->selectedRowIndexes();
    NodeItem::rootIsSelected = false;
    outline->enumerateAvailableRowViews([&selected](TableRowView* rowView, int row) {
        auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0));
        if (!item)
            return;
        item->isSelected = selected.contains(row);
        if (item->isRoot)
            NodeItem::rootIsSelected = item->isSelected;
        item->updateColors();
    });
}

void NodeControllerBase::singleClick()
{
    focusedOutline = focusedView.value_or(FocusedView::none);
}

void NodeControllerBase::outlineViewSelectionDidChange(PlainOutlineView*)
{
    selectionDidChange();
}

} // namespace quenlark
