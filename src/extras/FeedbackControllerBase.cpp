/*
 * Builds the feedback form in two stages. The constructor creates the fields, so they can be used
 * before the view loads; viewDidLoad() then puts four of them into bordered boxes and pins
 * everything. The sender and subject lines hang from the top, the attachment line and buttons
 * stand on the bottom, and the message takes the space between. appearanceChanged() finds the
 * boxes again by the property makeBox() sets.
 */
#include "extras/FeedbackControllerBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace quenlark {

namespace {

const char* const boxProperty = "feedbackBox";

// A field without frame or fill of its own, so the box around it shows.
template <class Field>
void plain(Field* field)
{
    field->setFont(systemFont(13));
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setAutoFillBackground(false);
    QPalette palette = field->palette();
    // Base is the role text fields paint behind their text; left opaque, it would cover the box's
    // colour.
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
}

void colorBox(QWidget* box)
{
    setBackgroundColor(box, Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
    setBorderColor(box, Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

// The boxes' borders are 1 wide; a one-line field keeps clear of them, centred in its box.
void placeContent(QWidget* field, qreal inset)
{
    pinCenterY(field, 0);
    pinLeft(field, nullptr, inset);
    pinRight(field, nullptr, -inset);
}

// A box 28 high across the view, 8 below `above` (or the view's top), with its field.
void placeLine(QWidget* box, QWidget* above, QWidget* field, qreal inset)
{
    pinTop(box, above, 8);
    pinLeft(box, nullptr, 8);
    pinRight(box, nullptr, -8);
    pinHeight(box, 28);
    placeContent(field, inset);
}

QPushButton* button(const QString& title)
{
    auto* made = new QPushButton(title);
    // In a dialog an auto-default button takes over Return when it has the focus. Turning it off
    // keeps Return with Send, the one button made default.
    made->setAutoDefault(false);
    return made;
}

} // namespace

FeedbackControllerBase::FeedbackControllerBase(QObject* parent)
    : ViewController(parent)
    , sender(new QLineEdit)
    , subject(new QLineEdit)
    , message(new QPlainTextEdit)
    , attachment(new NSLabel)
    , attach(button(QStringLiteral("Attach an Image")))
    , send(button(QStringLiteral("Send")))
    , cancel(button(QStringLiteral("Cancel")))
{
    for (QLineEdit* field : {sender, subject}) {
        field->setFrame(false);
        plain(field);
    }
    sender->setPlaceholderText(QStringLiteral("Your email address (optional)"));
    subject->setPlaceholderText(QStringLiteral("Subject (optional but helpful)"));
    plain(message);
    message->setFrameShape(QFrame::NoFrame);
    attachment->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    attachment->setText(QStringLiteral("Max file size 8MB file://"));
    send->setDefault(true);
    // The list holds QPointers, which turn null when the view deletes a field, so the destructor
    // never follows a dead pointer.
    for (QWidget* field : std::initializer_list<QWidget*>{sender, subject, message, attachment, attach, send, cancel})
        _fields.append(field);
}

// The fields live in the view once it is loaded; until then they are the controller's.
FeedbackControllerBase::~FeedbackControllerBase()
{
    for (const QPointer<QWidget>& field : _fields)
        if (field && !field->parent())
            delete field;
}

QWidget* FeedbackControllerBase::makeBox(QWidget* content)
{
    // The box has to be a direct child of the view, since appearanceChanged() looks no deeper.
    auto* box = new QWidget(view());
    box->setProperty(boxProperty, true);
    addBorder(box, Colors::pick(Colors::borderLight(), Colors::borderDark()),
              {BorderSide::top, BorderSide::right, BorderSide::bottom, BorderSide::left}, 1);
    colorBox(box);
    // From here a pin with a null anchor on the content is measured from the box, not from the
    // view.
    content->setParent(box);
    return box;
}

void FeedbackControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    QWidget* senderBox = makeBox(sender);
    QWidget* subjectBox = makeBox(subject);
    QWidget* messageBox = makeBox(message);
    QWidget* attachmentBox = makeBox(attachment);
    // The effect covers the whole box, so border, fill and text fade together.
    auto* dimmed = new QGraphicsOpacityEffect(attachmentBox);
    dimmed->setOpacity(0.5);
    attachmentBox->setGraphicsEffect(dimmed);
    // The buttons along the bottom keep their size; only the message grows with the window.
    for (const auto& [control, width] : {std::pair{attach, 120}, std::pair{send, 100}, std::pair{cancel, 100}}) {
        control->setParent(root);
        pinBottom(control, nullptr, -8);
        pinWidth(control, width);
        pinHeight(control, 28);
    }

    // From the top, the sender box spans 8 to 36 and the subject box 44 to 72, so the message box
    // starts at 80.
    placeLine(senderBox, nullptr, sender, 4);
    placeLine(subjectBox, senderBox, subject, 4);

    pinTop(messageBox, subjectBox, 8);
    pinLeft(messageBox, nullptr, 8);
    pinRight(messageBox, nullptr, -9);
    // In a view 500 high the buttons span 464 to 492 and the attachment box 428 to 456, so the
    // message box ends at 420 and is 340 high.
    pinBottom(messageBox, attachmentBox, -8);
    // One unit on each side keeps the text area off the box's border.
    pinTop(message, nullptr, 1);
    pinBottom(message, nullptr, -1);
    pinLeft(message, nullptr, 1);
    pinRight(message, nullptr, -1);

    pinLeft(attachmentBox, nullptr, 8);
    pinRight(attachmentBox, nullptr, -8);
    pinBottom(attachmentBox, send, -8);
    pinHeight(attachmentBox, 28);
    placeContent(attachment, 6);

    // In a view 400 wide, attach spans 8 to 128, cancel 184 to 284 and send 292 to 392.
    pinLeft(attach, nullptr, 8);
    pinRight(send, nullptr, -8);
    pinRight(cancel, send, -8);
}

void FeedbackControllerBase::appearanceChanged()
{
    // Before loading there are no boxes; makeBox() colours them when they are created.
    if (!isViewLoaded())
        return;
    // The buttons are children too, but they lack the property and are skipped.
    for (QObject* child : view()->children())
        if (auto* box = qobject_cast<QWidget*>(child); box && box->property(boxProperty).toBool())
            colorBox(box);
}

} // namespace quenlark
