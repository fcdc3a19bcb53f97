#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class ToolbarButton;

// The vertical bar of symbol buttons along the main window's left edge: builds, places and
// colours it. The behaviour is the subclass's.
class ToolbarControllerBase : public ViewController {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 44;

    explicit ToolbarControllerBase(QObject* parent = nullptr);
    ~ToolbarControllerBase() override;

    ToolbarButton* const downloadButton;
    ToolbarButton* const markAllButton;
    ToolbarButton* const markSelectedButton;
    ToolbarButton* const createButton;
    ToolbarButton* const editButton;
    ToolbarButton* const deleteButton;
    ToolbarButton* const cutButton;
    ToolbarButton* const pasteButton;
    ToolbarButton* const undoButton;
    ToolbarButton* const redoButton;
    ToolbarButton* const helpButton;
    ToolbarButton* const settingsButton;

    // Top to bottom.
    QList<ToolbarButton*> buttons() const;

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;

private:
    void colorBar();

    bool _adopted = false;
};

} // namespace quenlark
