// Moving 500 channels of the generated tree (2,000 channels in 100 categories, 500,000 videos)
// into another category through the mixed tree's move action, and undoing it, each until the
// outline has laid out its rows, with the root and the target category open.
#include "BenchHome.h"
#include "DataGenerator.h"
#include "Figures.h"

#include "edits/MoveAction.h"
#include "shared/Changes.h"
#include "shared/Settings.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/MixedNodeController.h"

#include <common/Container.h>
#include <data/Data.h>

#include <QApplication>
#include <QWidget>
#include <vector>

using namespace quenlark;

// Times moving one fixed list of channels into a category and undoing it, five rounds over the
// same tree, and reports the median of each. The list is built once, with each channel's original
// parent, so every round depends on the previous undo having restored the tree.
int main(int argc, char** argv)
{
    GeneratedUserApp bench(argc, argv);
    const GeneratedData& generated = bench.data;
    windowLayout = WindowLayout::double_;
    QWidget window;
    window.resize(320, 900);
    auto* tree = new MixedNodeController;
    tree->view()->setParent(&window);
    tree->view()->setGeometry(window.rect());
    window.show();
    QCoreApplication::processEvents();

    auto& schema = Common::Container::resolve<Data::Schema>();
    const QString target = generated.folders.value(1);
    QList<NodeMove> moves;
    for (const QString& id : generated.channels) {
        const QString parent = schema.parent(id).value_or(QString());
        // Channels already in the target are passed over, and nothing more is added once 500 are
        // listed.
        if (parent != target && moves.size() < 500)
            moves.append(NodeMove{id, parent, target, NodeType::channel});
    }
    PlainOutlineView* outline = tree->outlineView->outlineView;
    auto& changes = Common::Container::resolve<Changes>();
    std::vector<double> moved;
    std::vector<double> undone;
    for (int round = 0; round < 5; ++round) {
        // The root is opened first so that the category rows exist for the search below. Both are
        // opened outside the timed parts.
        outline->expandItem(outline->itemAtRow(0));
        for (int row = 0; row < outline->numberOfRows(); ++row)
            if (const NodePtr node = nodeOf(outline->itemAtRow(row)); node && node->id == target)
                outline->expandItem(outline->itemAtRow(row));
        QCoreApplication::processEvents();
        // Handling the pending events inside the timing counts the work that the move leaves to
        // the event loop.
        moved.push_back(milliseconds([&] {
            tree->moveAction->move(moves, target);
            QCoreApplication::processEvents();
        }));
        undone.push_back(milliseconds([&] {
            tree->undoLastChange();
            QCoreApplication::processEvents();
        }));
        // Keeps redo entries of one round from being carried into the next.
        changes.redos.clear();
    }
    // With 2,000 channels in 100 categories a category averages 20, so 500 or more here means the
    // moved ones are still in place.
    if (schema.childrenCount(target, Data::SchemaFilter::channels) >= 500)
        qWarning("the undo left the channels in the target");
    figure(QStringLiteral("move_500_ms"), median(moved), QStringLiteral("ms"));
    figure(QStringLiteral("move_500_undo_ms"), median(undone), QStringLiteral("ms"));

    // The controller was created without an owner, so it is deleted by hand while the window and
    // the database are still there.
    delete tree;
    Data::Database::close();
    return 0;
}
