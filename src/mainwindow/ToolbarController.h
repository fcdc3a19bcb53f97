#pragma once

#include "toolkit/ViewController.h"

class QAbstractButton;

namespace quenlark {

// Stand-in for the main window's toolbar: the outlines ask it to enable its buttons again from
// the selection, the cut list and the undo history after their commands. Of its buttons only
// the download button is here so far.
class ToolbarController : public ViewController {
public:
    using ViewController::ViewController;

    // Enabled while no manual download is under way; drawn at half strength while disabled.
    QAbstractButton* downloadButton();

    virtual void updateButtons();

protected:
    void viewDidLoad() override;

private:
    QAbstractButton* _download = nullptr;
};

} // namespace quenlark
