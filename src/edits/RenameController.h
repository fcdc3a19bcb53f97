#pragma once

#include "edits/CategoryDialogBase.h"

#include <data/Records.h>

#include <optional>

namespace quenlark {

// Takes the title the rename dialog commits.
class RenameDelegate {
public:
    virtual ~RenameDelegate() = default;
    virtual void rename(const QString& id, const QString& oldTitle, const QString& newTitle) = 0;
};

// The rename dialog's view: the header, the title field and the two buttons.
class RenameControllerBase : public CategoryDialogBase {
    Q_OBJECT
public:
    NSLabel* headerLabel = nullptr;
    QPushButton* renameButton = nullptr;

protected:
    void viewDidLoad() override;
};

class RenameController : public RenameControllerBase {
    Q_OBJECT
public:
    // Not owned: the action runs the dialog modally and outlives it.
    RenameDelegate* renameDelegate = nullptr;
    // The category to rename.
    std::optional<Data::Folder> folder;
    std::atomic<bool> alloKeyUp = false;

protected:
    void viewDidAppear() override;
    void commit() override;
    std::atomic<bool>& keyFlag() override { return alloKeyUp; }
};

} // namespace quenlark
