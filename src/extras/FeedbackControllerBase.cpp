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
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
}

void colorBox(QWidget* box)
{
    setBackgroundColor(box, Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
    setBorderColor(box, Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

QPushButton* button(const QString& title)
{
    auto* made = new QPushButton(title);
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
    auto* box = new QWidget(view());
    box->setProperty(boxProperty, true);
    addBorder(box, Colors::pick(Colors::borderLight(), Colors::borderDark()),
              {BorderSide::top, BorderSide::right, BorderSide::bottom, BorderSide::left}, 1);
    colorBox(box);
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
    auto* dimmed = new QGraphicsOpacityEffect(attachmentBox);
    dimmed->setOpacity(0.5);
    attachmentBox->setGraphicsEffect(dimmed);
    for (QPushButton* control : {attach, send, cancel}) {
        control->setParent(root);
        // Only the message grows with the window.
        pinHeight(control, 28);
    }

    // The boxes' borders are 1 wide; the fields keep clear of them.
    pinTop(senderBox, nullptr, 8);
    pinLeft(senderBox, nullptr, 8);
    pinRight(senderBox, nullptr, -8);
    pinHeight(senderBox, 28);
    pinCenterY(sender, 0);
    pinLeft(sender, nullptr, 4);
    pinRight(sender, nullptr, -4);

    pinTop(subjectBox, senderBox, 8);
    pinLeft(subjectBox, nullptr, 8);
    pinRight(subjectBox, nullptr, -8);
    pinHeight(subjectBox, 28);
    pinCenterY(subject, 0);
    pinLeft(subject, nullptr, 4);
    pinRight(subject, nullptr, -4);

    pinTop(messageBox, subjectBox, 8);
    pinLeft(messageBox, nullptr, 8);
    pinRight(messageBox, nullptr, -9);
    pinBottom(messageBox, attachmentBox, -8);
    pinTop(message, nullptr, 1);
    pinBottom(message, nullptr, -1);
    pinLeft(message, nullptr, 1);
    pinRight(message, nullptr, -1);

    pinLeft(attachmentBox, nullptr, 8);
    pinRight(attachmentBox, nullptr, -8);
    pinBottom(attachmentBox, send, -8);
    pinHeight(attachmentBox, 28);
    pinCenterY(attachment, 0);
    pinLeft(attachment, nullptr, 6);
    pinRight(attachment, nullptr, -6);

    pinLeft(attach, nullptr, 8);
    pinBottom(attach, nullptr, -8);
    pinWidth(attach, 120);
    pinRight(send, nullptr, -8);
    pinBottom(send, nullptr, -8);
    pinWidth(send, 100);
    pinRight(cancel, send, -8);
    pinBottom(cancel, nullptr, -8);
    pinWidth(cancel, 100);
}

void FeedbackControllerBase::appearanceChanged()
{
    if (!isViewLoaded())
        return;
    for (QObject* child : view()->children())
        if (auto* box = qobject_cast<QWidget*>(child); box && box->property(boxProperty).toBool())
            colorBox(box);
}

} // namespace quenlark
