// Shows the feedback window, with a message typed and an image attached.
//
//   feedback_harness [--dark] [--screenshot <file.png>]
//
// With --screenshot the window is grabbed into the file and the harness quits.

#include "support/HarnessOptions.h"
#include "extras/FeedbackController.h"
#include "extras/FeedbackWindow.h"
#include "shared/Settings.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/NSLabel.h"
#include "toolkit/WindowFactory.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace quenlark;

int main(int argc, char** argv)
{
    HarnessOptions::prepareProcess();
    QApplication app(argc, argv);
    HarnessOptions options;
    options.process(app);

    TempProfile profile;
    registerDefaultSettings();
    AppearanceService::shared().setMode(options.dark() ? AppearanceMode::dark : AppearanceMode::light);

    FeedbackWindow::registerStoryboard();
    const auto window = WindowFactory::instantiate(QStringLiteral("FeedbackWindow"), QStringLiteral("FeedbackWindow"));
    auto* form = qobject_cast<FeedbackController*>(window->contentViewController());
    window->showWindow();
    form->subject->setText(QStringLiteral("The channel list after a restore"));
    form->message->setPlainText(QStringLiteral("After restoring a backup the category \"Music\" shows twice.\n\nSteps:\n"
                                               "1. Create a backup\n2. Restore it"));
    form->attachment->setText(QStringLiteral("212 KB screenshot-2024-10-07.png"));

    options.grabAfter(window->window(), 800);
    return app.exec();
}
