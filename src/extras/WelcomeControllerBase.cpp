/*
 * Lays out the wizard's frame and gives its dots and buttons their looks. The constructor makes
 * the widgets without parents; viewDidLoad hands them to the view, pins them from top to bottom
 * and then runs the three virtual setup steps. A subclass supplies the click actions and decides
 * which dot is filled, using the two pixmaps made here.
 */
#include "extras/WelcomeControllerBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace quenlark {

namespace {

// The page dot, outlined or filled, drawn sharp at twice the size.
QPixmap circle(bool filled)
{
    const int scale = 2;
    QPixmap pixmap(WelcomeControllerBase::dotSize * scale, WelcomeControllerBase::dotSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Colors::isDark() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
    // The pen is 2.4 pixels wide on a 24-pixel pixmap. Half the stroke falls outside the ellipse's
    // path, so the path is inset by 1.2 and is 21.6 wide; the outer edge then just touches the
    // pixmap's edge instead of being cut off.
    const qreal pen = 1.2 * scale;
    painter.setPen(QPen(color, pen));
    painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(pen / 2, pen / 2, pixmap.width() - pen, pixmap.height() - pen));
    // Painting has to end before the pixmap is changed and returned.
    painter.end();
    // Set after drawing, so that the coordinates above count real pixels; the 24 pixels then show
    // as 12 points.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

WelcomeControllerBase::WelcomeControllerBase()
    : container(new QWidget), border(new QWidget), controls(new QWidget), backButton(new QPushButton),
      nextButton(new QPushButton), image1(new QLabel), image2(new QLabel), image3(new QLabel), image4(new QLabel),
      image5(new QLabel), image6(new QLabel), stackView(new QWidget)
{
}

WelcomeControllerBase::~WelcomeControllerBase()
{
    // Until the view loads, nothing else owns them.
    for (QWidget* widget : QList<QWidget*>{container, border, controls, backButton, nextButton, stackView})
        if (!widget->parent())
            delete widget;
    for (QLabel* dot : dots())
        if (!dot->parent())
            delete dot;
}

QList<QLabel*> WelcomeControllerBase::dots() const
{
    return {image1, image2, image3, image4, image5, image6};
}

void WelcomeControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    // The pins without a named neighbour refer to the parent, so the parts are placed in the view
    // first.
    for (QWidget* part : {container, border, controls})
        part->setParent(root);
    pinTop(container);
    pinLeft(container);
    pinRight(container);
    // The 61 points left at the bottom are the 1-point line and 60 points for the controls.
    pinBottom(container, nullptr, -61);
    pinTop(border, container);
    pinLeft(border);
    pinRight(border);
    pinHeight(border, 1);
    pinTop(controls, border);
    pinLeft(controls);
    pinRight(controls);
    pinBottom(controls);

    for (QWidget* part : {static_cast<QWidget*>(backButton), static_cast<QWidget*>(nextButton), stackView})
        part->setParent(controls);
    pinCenterY(backButton);
    pinLeft(backButton);
    pinWidth(backButton, 100);
    pinCenterY(nextButton);
    pinRight(nextButton);
    pinWidth(nextButton, 100);
    pinCenterX(stackView);
    pinCenterY(stackView);
    pinHeight(stackView, dotSize);
    pinWidth(stackView, 120);

    applyBorderColor();
    setupPageDots();
    setupButtons();
}

void WelcomeControllerBase::applyBorderColor()
{
    // Once: the wizard keeps its colours when the appearance changes while it is open.
    setBackgroundColor(border, Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

void WelcomeControllerBase::setupPageDots()
{
    // Both pixmaps are drawn once, in the colours of the moment. They must exist before the loop
    // below, which reads the hollow one.
    circle_hollow = circle(false);
    circle_fill = circle(true);
    auto* stack = new QHBoxLayout(stackView);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const QList<QLabel*> all = dots();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Stretches go between dots only. Six dots of 12 take 72 of the 120 points, and the five
        // gaps share the other 48, about 9.6 each.
        if (i > 0)
            stack->addStretch(1);
        all[i]->setPixmap(*circle_hollow);
        all[i]->setFixedSize(dotSize, dotSize);
        stack->addWidget(all[i]);
    }
}

void WelcomeControllerBase::setupButtons()
{
    nextButton->setText(QStringLiteral("Next"));
    backButton->setText(QStringLiteral("Back"));
    // The slots are virtual, so a click reaches the subclass's override although the base's method
    // is named here.
    connect(backButton, &QPushButton::clicked, this, &WelcomeControllerBase::backClick);
    connect(nextButton, &QPushButton::clicked, this, &WelcomeControllerBase::nextClick);
    for (QPushButton* button : {backButton, nextButton}) {
        button->setFont(systemFont(15));
        button->setFlat(true);
        button->setAutoDefault(false);
        // The arrow keys belong to the wizard, not to a focused button.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(32);
    }
}

} // namespace quenlark
