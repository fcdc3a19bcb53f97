#pragma once

#include "mainwindow/FooterConrollerBase.h"

#include <common/Container.h>

namespace Data {
class Schema;
}

namespace quenlark {

// The main window's footer: the subscription and video counts, the download's phase with its
// percentage, and the options, each naming the value a press switches to. A press runs its
// command at once, before the button is released.
class FooterController : public FooterConrollerBase {
    Q_OBJECT
public:
    Common::Dependency<Data::Schema> _schema;
    // Set by callers before updateCounts().
    int channelCount = 0;
    int videoCount = 0;

    // The text, " - ", the value and "%"; the value as given, not clamped.
    void showProgress(const QString& text, int value);
    void updateCounts();
    virtual void updateOptions();
    // Hover and leave of the label reach the controller from now on.
    void installTrackingArea(NSLabel* label);

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mouseDown(const QPoint& position);
    void mouseUp(const QPoint& position);
    // The option labels under the point, in the order they are tested.
    QList<NSLabel*> labelsAt(const QPoint& position) const;
};

} // namespace quenlark
