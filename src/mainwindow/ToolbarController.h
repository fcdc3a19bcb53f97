#pragma once

#include "mainwindow/ToolbarControllerBase.h"

namespace quenlark {

// The toolbar's behaviour: each button's command, which buttons can act now, and the tooltip
// delay coming back when the pointer leaves the bar.
class ToolbarController : public ToolbarControllerBase {
    Q_OBJECT
public:
    using ToolbarControllerBase::ToolbarControllerBase;

    // Whatever changes what a command can act on calls this.
    virtual void updateButtons();
    // Watches the pointer leaving the bar.
    void installTrackingArea();

    void download();
    void markAll();
    void markSelected();
    void create();
    void rename();
    void delete_();
    void cut();
    void paste();
    void undo();
    void redo();
    void help();
    void settings();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMarkSelectedButton();
    void updateUndoButton();
    void updateRedoButton();
};

} // namespace quenlark
