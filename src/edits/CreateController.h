#pragma once

#include "edits/CategoryDialogBase.h"

#include <data/Records.h>

#include <QStringList>
#include <optional>

namespace quenlark {

// Takes the names the create dialog commits.
class CreateDelegate {
public:
    virtual ~CreateDelegate() = default;
    virtual void create(const QString& parent, const QStringList& names) = 0;
};

// The create dialog's view: title, note, the name field and the two buttons.
class CreateControllerBase : public CategoryDialogBase {
    Q_OBJECT
public:
    NSLabel* titleLabel = nullptr;
    NSLabel* noteLabel = nullptr;
    QPushButton* createButton = nullptr;

protected:
    void viewDidLoad() override;
};

class CreateController : public CreateControllerBase {
    Q_OBJECT
public:
    // Not owned: the action runs the dialog modally and outlives it.
    CreateDelegate* createDelegate = nullptr;
    // The category the new ones go into.
    std::optional<Data::Folder> folder;
    std::atomic<bool> allowKeyUp = false;

    // The names in the text: the pieces between commas, trimmed, without those left blank.
    static QStringList names(const QString& text);

protected:
    void commit() override;
    std::atomic<bool>& keyFlag() override { return allowKeyUp; }
};

} // namespace quenlark
