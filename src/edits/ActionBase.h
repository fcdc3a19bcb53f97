#pragma once

#include "tree/Node.h"

#include <common/Container.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace Data {
class Repository;
class Schema;
} // namespace Data

namespace quenlark {

class Changes;
class EditableNodeController;
class NodeCacheBase;
class NodeHelperBase;
class PlainOutlineView;
class Windows;

// The base of the edit actions. An outline controller makes each of its actions with its own
// outline, node cache and node helper, so every action works on exactly one outline; the
// services are resolved on use. Main thread only.
class ActionBase {
public:
    ActionBase(PlainOutlineView* nodeView, std::shared_ptr<NodeCacheBase> nodeCache,
               std::shared_ptr<NodeHelperBase> nodeHelper);
    virtual ~ActionBase();
    ActionBase(const ActionBase&) = delete;
    ActionBase& operator=(const ActionBase&) = delete;

    std::optional<QString> label;
    Common::Dependency<Data::Repository> _repository;
    Common::Dependency<Windows> _windows;
    Common::Dependency<Changes> _changes;
    Common::Dependency<Data::Schema> _schema;
    const QPointer<PlainOutlineView> nodeView;
    const std::shared_ptr<NodeCacheBase> nodeCache;
    const std::shared_ptr<NodeHelperBase> nodeHelper;

protected:
    // The nodes a command acts on: the clicked row, or the selection.
    QList<NodePtr> targetNodes() const;
    // The target nodes of a removal. The root row is never one: archiving through it would take
    // the whole tree, and its row with it.
    QList<NodePtr> removeTargets() const;
    // The live outline controllers of the layout in force now ("windowLayout" is read each time).
    static QList<EditableNodeController*> layoutControllers();
    // Redraws the counts of the rows on screen in the outlines of the current layout.
    static void refreshCounts();
    // Reads the outlines of the current layout afresh from the database and the in-memory tree,
    // keeping their expansion and selection. What the undo and redo of the simpler actions use.
    static void reloadOutlines();
};

} // namespace quenlark
