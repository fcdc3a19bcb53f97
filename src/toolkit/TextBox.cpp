#include "toolkit/TextBox.h"

#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quenlark {

namespace {
constexpr qreal boxOpacity = 0.8;
}

TextBox::TextBox(QWidget* parent) : View(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (parent)
        setUp();
}

QLabel* TextBox::textField()
{
    if (!_textField) {
        _textField = new QLabel;
        _textField->setTextInteractionFlags(Qt::NoTextInteraction);
        _textField->setAutoFillBackground(false);
        _textField->setWordWrap(false);
        _textField->setTextFormat(Qt::PlainText);
        _textField->setFont(systemFont(13, QFont::DemiBold));
        // The whole box is drawn at 80 % opacity, its text included.
        QPalette p = _textField->palette();
        p.setColor(QPalette::WindowText, QColor(255, 255, 255, qRound(255 * boxOpacity)));
        _textField->setPalette(p);
        // Inside a list's viewport the derived role would be Text, in the list's text colour.
        _textField->setForegroundRole(QPalette::WindowText);
    }
    return _textField;
}

bool TextBox::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && parentWidget())
        setUp();
    return View::event(event);
}

// Once in a superview: the field centred, the box 1.3 times the field's size. The constraints
// live on the box, so later moves keep them.
void TextBox::setUp()
{
    if (_setUp)
        return;
    _setUp = true;
    QLabel* field = textField();
    field->setParent(this);
    field->show();
    pinCenterX(field, 0);
    pinCenterY(field, 0);
    Constraint::make(this, Constraint::Attribute::width, Constraint::Relation::equal, field,
                     Constraint::Attribute::width, 1.3, 0);
    Constraint::make(this, Constraint::Attribute::height, Constraint::Relation::equal, field,
                     Constraint::Attribute::height, 1.3, 0);
}

void TextBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(path, QColor(0, 0, 0, qRound(255 * boxOpacity)));
}

} // namespace quenlark
