/*
 * Runs the dialog that marks unwatched videos older than a chosen age as watched. Five check boxes
 * act as one exclusive choice, kept in selectedItem as a tag from 1 to 5; the tag gives a number
 * of hours, and the hours give a cutoff for the publishing time. Each change of choice queries the
 * database again for the count and the state of the Mark button. Marking writes the ids, updates
 * the in-memory tree, refreshes the main window through MarkAction and records the change for
 * undo.
 */
#include "edits/MarkController.h"

#include "edits/MarkAction.h"
#include "shared/Changes.h"
#include "toolkit/Colors.h"
#include "toolkit/KeyCode.h"
#include "toolkit/Layout.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"
#include "toolkit/Window.h"

#include <common/Report.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace quenlark {

namespace {
// Picked anew on each call, so appearanceChanged() gets the colour for the current appearance.
QColor separatorColor()
{
    return Colors::pick(Colors::borderLight(), QColor(0x48, 0x48, 0x48));
}

QColor secondaryLabelColor()
{
    return Colors::pick(QColor(0x6e, 0x6e, 0x73), QColor(0xa1, 0xa1, 0xa6));
}
} // namespace

MarkController::MarkController()
{
    dummyText = new QLineEdit;
    dummyText->clear();
}

// Tags start at 1 and the table at 0, so tag 3 reads table[2] and gives 24. Any other tag gives 0,
// which as an age would take in everything published before now; chosenVideos() therefore checks
// the range itself.
int MarkController::hours(int tag)
{
    static constexpr int table[] = {6, 12, 24, 48, 72};
    return tag >= 1 && tag <= 5 ? table[tag - 1] : 0;
}

QList<Data::Video> MarkController::videos(int olderThan, const QDateTime& now) const
{
    // With now at 1,000,000 seconds and an age of 6 hours, the cutoff is 1,000,000 - 21,600 =
    // 978,400. A video published exactly then is dropped, one published a second earlier is kept.
    const qint64 cutOff = now.toSecsSinceEpoch() - qint64(olderThan) * 60 * 60;
    QList<Data::Video> unwatched;
    try {
        unwatched = _repository->videos.get(Data::Sort::none, Data::VideoFilter::unwatched);
    } catch (const std::exception&) {
        // A failed read counts as no videos: the label shows 0 and the Mark button is disabled.
        return {};
    }
    unwatched.removeIf([cutOff](const Data::Video& video) { return video.published.toSecsSinceEpoch() >= cutOff; });
    return unwatched;
}

QList<Data::Video> MarkController::chosenVideos() const
{
    return selectedItem >= 1 && selectedItem <= 5 ? videos(hours(selectedItem)) : QList<Data::Video>{};
}

// The order matters: setupLayout() places the widgets setupViews() made, and updateCount() writes
// to the label and the button.
void MarkController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setupViews();
    setupLayout();
    updateCount();
}

void MarkController::viewDidAppear()
{
    ViewController::viewDidAppear();
    if (Window* window = viewWindow())
        window->makeKeyAndOrderFront();
}

void MarkController::setupViews()
{
    QWidget* root = view();
    setBackgroundColor(root, Colors::isDark() ? Colors::backgroundDark() : Colors::backgroundLight());
    titleLabel = new NSLabel(QStringLiteral("Mark videos as watched by time"), 15, QFont::Medium, QColor());
    countLabel = new NSLabel(QString(), 13, QFont::Normal, secondaryLabelColor());
    optionBox = new QWidget;
    optionBox->setObjectName(QStringLiteral("optionBox"));
    // Lets the plain widget paint the border that appearanceChanged() gives it by style sheet.
    optionBox->setAttribute(Qt::WA_StyledBackground);
    stackView = new QWidget;
    static const QStringList titles = {
        QStringLiteral("Published more than 6 hours ago"),  QStringLiteral("Published more than 12 hours ago"),
        QStringLiteral("Published more than 24 hours ago"), QStringLiteral("Published more than 48 hours ago"),
        QStringLiteral("Published more than 72 hours ago"),
    };
    // The position in this array sets the tag, i + 1, so it has to match the order of the titles
    // and of the table in hours().
    QPointer<NSCheckBox>* fields[] = {&option1, &option2, &option3, &option4, &option5};
    for (int i = 0; i < 5; ++i) {
        *fields[i] = new NSCheckBox(titles[i]);
        (*fields[i])->setProperty("tag", i + 1);
        // clicked comes from the user and not from setChecked(), so selectOption() can set the
        // boxes without calling itself again.
        connect(*fields[i], &QCheckBox::clicked, this, &MarkController::handleOptionClick);
    }
    separator = new QWidget;
    doneButton = new QPushButton(QStringLiteral("Mark"));
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, &MarkController::handleDoneClick);
    cancelButton = new QPushButton(QStringLiteral("Cancel"));
    connect(cancelButton, &QPushButton::clicked, this, &MarkController::handleCancelClick);
    // Emits no clicked signal, so this only draws the check mark and leaves selectedItem alone.
    option1->setChecked(true);
    // Needs the separator, the option box, the count label and all five options to exist, as it
    // colours each of them.
    appearanceChanged();
    root->installEventFilter(this);
}

void MarkController::setupLayout()
{
    QWidget* root = view();
    for (QWidget* widget : {static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(countLabel), optionBox.data(),
                            static_cast<QWidget*>(cancelButton), static_cast<QWidget*>(doneButton)})
        widget->setParent(root);
    stackView->setParent(optionBox);
    auto* stack = new QVBoxLayout(stackView);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Equal stretch shares the height evenly: 160 less 8 above and below leaves 144, just under 29
    // for each of the five.
    for (NSCheckBox* option : options())
        stack->addWidget(option, 1, Qt::AlignLeft);

    pinTop(titleLabel, nullptr, 18);
    pinLeft(titleLabel, nullptr, 18);
    pinTop(countLabel, titleLabel, 4);
    pinLeft(countLabel, nullptr, 18);
    pinTop(optionBox, countLabel, 18);
    pinLeft(optionBox, nullptr, 18);
    pinRight(optionBox, nullptr, -18);
    pinHeight(optionBox, 160);
    pinTop(stackView, nullptr, 8);
    pinBottom(stackView, nullptr, -8);
    pinLeft(stackView, nullptr, 8);
    pinRight(stackView, nullptr, -8);
    pinRight(doneButton, nullptr, -18);
    pinBottom(doneButton, nullptr, -18);
    pinWidth(doneButton, 90);
    pinRight(cancelButton, doneButton, -18);
    pinBottom(cancelButton, nullptr, -18);
    pinWidth(cancelButton, 90);

    // Holds the keyboard instead of the first check box, unseen.
    dummyText->setParent(root);
    // Made transparent rather than hidden, because a hidden widget cannot hold the keyboard focus.
    auto* invisible = new QGraphicsOpacityEffect(dummyText);
    invisible->setOpacity(0);
    dummyText->setGraphicsEffect(invisible);
}

QList<NSCheckBox*> MarkController::options() const
{
    return {option1, option2, option3, option4, option5};
}

// Runs the database query on each call. Both 0 and 1 take the singular text, 2 and above the
// plural, and 0 also disables the Mark button.
void MarkController::updateCount()
{
    const qsizetype n = chosenVideos().size();
    if (doneButton)
        doneButton->setEnabled(n != 0);
    if (countLabel)
        countLabel->setText(QString::number(n)
                            + (n < 2 ? QStringLiteral(" video will be marked as watched")
                                     : QStringLiteral(" videos will be marked as watched")));
}

// Makes the boxes behave like radio buttons: all but the clicked one are cleared.
void MarkController::selectOption(NSCheckBox* clicked)
{
    for (NSCheckBox* option : options()) {
        if (!option)
            continue;
        if (option != clicked) {
            option->setChecked(false);
            continue;
        }
        // A click on the box already checked has just unchecked it; this checks it again, so one
        // option stays chosen.
        option->setChecked(true);
        const int tag = option->property("tag").toInt();
        // Clicking the current option again skips the query.
        if (selectedItem != tag) {
            selectedItem = tag;
            updateCount();
        }
    }
}

void MarkController::markVideos()
{
    // Queried afresh, so the videos marked can differ from the count shown if the database has
    // changed since.
    const QList<Data::Video> chosen = chosenVideos();
    if (chosen.isEmpty())
        return;
    // Holds only videos that were unwatched when read, so undoing the record leaves those watched
    // earlier alone.
    QSet<QString> ids;
    ids.reserve(chosen.size());
    for (const Data::Video& video : chosen)
        ids.insert(video.id);
    try {
        _repository->videos.setWatchedVideos(true, ids);
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/MarkController"), QStringLiteral("markVideos()"));
        return;
    }
    // Has to come before showMarked(), which takes the footer's count from the tree.
    _schema->set();
    MarkAction::showMarked(ids, true);
    // The set is moved into the record last, after its final use above.
    _changes->undos.append(std::make_shared<MarkChange>(std::move(ids)));
}

// Works only as a slot: the clicked box is found through sender(), which is null on a direct call.
void MarkController::handleOptionClick()
{
    selectOption(qobject_cast<NSCheckBox*>(sender()));
}

void MarkController::handleDoneClick()
{
    // The window closes afterwards whether or not anything was marked; a failed write has been
    // reported by then.
    markVideos();
    closeWindow();
}

void MarkController::handleCancelClick()
{
    closeWindow();
}

void MarkController::closeWindow()
{
    if (Window* window = viewWindow())
        window->close();
}

// Installed on the root view, which also receives key releases its focused child ignores. Escape
// acts on release, and the event still goes on to the base class.
bool MarkController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && KeyCode::of(static_cast<QKeyEvent*>(event)) == KeyCode::escape)
        closeWindow();
    return ViewController::eventFilter(watched, event);
}

void MarkController::appearanceChanged()
{
    // Can be called before the view is loaded or its widgets exist; setupViews() calls it once
    // they do.
    if (!isViewLoaded() || !separator)
        return;
    setBackgroundColor(view(), Colors::isDark() ? Colors::backgroundDark() : Colors::backgroundLight());
    setBackgroundColor(separator, separatorColor());
    // The selector names the box itself, so the border does not spread to the check boxes inside
    // it.
    optionBox->setStyleSheet(QStringLiteral("#optionBox { border: 1px solid %1; border-radius: 6px; }")
                                 .arg(separatorColor().name()));
    countLabel->setTextColor(secondaryLabelColor());
    // The dark palette draws an empty box nearly in the background's colour.
    for (NSCheckBox* option : options()) {
        QPalette palette = option->palette();
        // Both appearances set their colours explicitly, so that switching back to light replaces
        // the dark shades stored in the option's palette.
        palette.setColor(QPalette::Base, Colors::isDark() ? QColor(0x3a, 0x3a, 0x3c) : QColor(Qt::white));
        palette.setColor(QPalette::Window, Colors::isDark() ? QColor(0x5a, 0x5a, 0x5e) : QGuiApplication::palette().color(QPalette::Window));
        option->setPalette(palette);
    }
}

} // namespace quenlark
