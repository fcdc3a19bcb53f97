/*
 * Supplies what the category dialogs share: a text field with a cancel and a commit button,
 * colours that follow the appearance, the accept keys and dragging by the background. A dialog's
 * view is loaded first, then layOut() adds the controls below a widget the dialog provides. The
 * button and the accept keys both end in commit(), which the concrete dialog defines. The keys
 * count only after a delay that starts when the view appears.
 */
#include "edits/CategoryDialogBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/KeyCode.h"
#include "toolkit/Layout.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace quenlark {

// Returned by reference, so assigning another function replaces the timer for all dialogs, for
// example to run the work without waiting.
CategoryDialogBase::Scheduler& CategoryDialogBase::scheduler()
{
    static Scheduler schedule = [](std::chrono::milliseconds delay, std::function<void()> work) {
        QTimer::singleShot(delay, qApp, std::move(work));
    };
    return schedule;
}

void CategoryDialogBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The view is watched for dragging and keys. The input field gets the same filter in layOut(),
    // because keys go to the widget that has the focus.
    view()->installEventFilter(this);
    appearanceChanged();
}

void CategoryDialogBase::appearanceChanged()
{
    if (!isViewLoaded())
        return;
    setBackgroundColor(view(), Colors::isDark() ? Colors::backgroundDark() : Colors::backgroundLight());
    // The dark palette's field colour is the dialog's background: the field would not show.
    if (inputField) {
        // Starts from the application's palette each time, so a switch from dark to light drops
        // the dark field colour again.
        QPalette palette = QApplication::palette(inputField);
        if (Colors::isDark())
            palette.setColor(QPalette::Base, QColor(50, 50, 50));
        inputField->setPalette(palette);
    }
}

void CategoryDialogBase::viewDidAppear()
{
    ViewController::viewDidAppear();
    // Holds the controller only as long as it lives: a late call for a closed dialog does nothing.
    QPointer<CategoryDialogBase> self(this);
    // Until a second has passed, releasing an accept key does not commit. This covers the key
    // press that opened the dialog, whose release may arrive only in the new window.
    scheduler()(std::chrono::seconds(1), [self] {
        if (self)
            self->keyFlag() = true;
    });
}

QPushButton* CategoryDialogBase::makeButton(const QString& title, QWidget* parent, bool accent)
{
    auto* button = new QPushButton(title, parent);
    button->setAutoDefault(false);
    if (accent)
        makeAccent(button);
    return button;
}

// Sets a fixed look that does not follow later appearance changes. The height comes from a plain
// button with the same text, measured before the style sheet applies.
void CategoryDialogBase::makeAccent(QPushButton* button)
{
    // The style would blend a palette colour towards white, leaving white text unreadable: the
    // face is drawn as given, as high as the style's own buttons.
    const int height = QPushButton(button->text()).sizeHint().height();
    // The style sheet's height excludes the border of 1 pixel at top and bottom, hence the 2 taken
    // off: a plain button 24 high gives 22, and with its border the accent button is 24 again.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #0063d6; color: white; border: 1px solid #0057bd;"
                                         " border-radius: 4px; min-height: %1px; max-height: %1px; }"
                                         " QPushButton:pressed { background-color: #004fa8; }")
                              .arg(height - 2));
}

// Needs a loaded view. The commit button comes from the caller and passes to the root view, which
// deletes it along with the other controls.
void CategoryDialogBase::layOut(QWidget* above, QPushButton* commitButton)
{
    QWidget* root = view();
    inputField = new QLineEdit(root);
    inputField->setFont(systemFont(13));
    inputField->installEventFilter(this);
    // Run again because viewDidLoad() may have coloured the dialog before the input field existed.
    appearanceChanged();
    cancelButton = makeButton(QStringLiteral("Cancel"), root, false);
    commitButton->setParent(root);
    separator = new QWidget(root);
    // Taken once: the separator keeps its colour across appearance changes. The dark palette's
    // own mid tone is all but the dialog's background.
    setBackgroundColor(separator, Colors::isDark() ? QColor(70, 70, 70) : root->palette().color(QPalette::Mid));
    // Qt keeps a child hidden if it is added to a parent that is already visible, so each is shown
    // explicitly.
    for (QWidget* widget : {static_cast<QWidget*>(inputField), static_cast<QWidget*>(cancelButton),
                            static_cast<QWidget*>(commitButton), separator})
        widget->show();
    connect(commitButton, &QPushButton::clicked, this, [this] { commit(); });
    connect(cancelButton, &QPushButton::clicked, this, &CategoryDialogBase::cancel);

    pinTop(inputField, above, 18);
    pinLeft(inputField, nullptr, 18);
    pinRight(inputField, nullptr, -18);
    // Cancel button and separator are placed relative to the commit button, so moving that one
    // moves all three.
    pinBottom(commitButton, nullptr, -18);
    pinRight(commitButton, nullptr, -18);
    pinWidth(commitButton, 90);
    pinBottom(cancelButton, nullptr, -18);
    pinRight(cancelButton, commitButton, -18);
    pinWidth(cancelButton, 90);
    pinBottom(separator, commitButton, -18);
    pinHeight(separator, 1);
    pinLeft(separator, nullptr, 18);
    pinRight(separator, nullptr, -18);
}

void CategoryDialogBase::cancel()
{
    closeWindow();
}

void CategoryDialogBase::closeWindow()
{
    // A view that is in no window has nothing to close.
    if (Window* window = viewWindow())
        window->close();
}

bool CategoryDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Handled on release, for the root view and the input field alike. Returning true keeps
        // the release from the widget, as the dialog may already be closing.
        if (keyFlag() && KeyCode::isAccept(KeyCode::of(key))) {
            commit();
            return true;
        }
    } else if (watched == view()) {
        // The background moves the window.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            _dragging = true;
            _dragStart = mouse->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove && _dragging && view()->window()) {
            const QPoint now = mouse->globalPosition().toPoint();
            // The window moves by the distance since the last event, and the start point then
            // follows the mouse. From a press at (100, 100), a move to (110, 105) shifts the
            // window by (10, 5), and the next move is measured from (110, 105). Global positions
            // are used because local ones would shift with the window.
            view()->window()->move(view()->window()->pos() + now - _dragStart);
            _dragStart = now;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            _dragging = false;
        }
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace quenlark
