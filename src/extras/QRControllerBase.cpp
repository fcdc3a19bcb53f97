/*
 * Creates the backdrop, button and image label in the constructor, so they can be filled before
 * the view loads, and places them on load. Until then the destructor is what frees them.
 */
#include "extras/QRControllerBase.h"

#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"

#include <QLabel>
#include <QPushButton>

namespace quenlark {

namespace {
// The heads-up backdrop is dark in either appearance.
const QColor backdrop(30, 30, 30);
} // namespace

QRControllerBase::QRControllerBase()
    : visualEffectView(new QWidget), closeButton(new QPushButton(QStringLiteral("Close"))), imageView(new QLabel)
{
}

QRControllerBase::~QRControllerBase()
{
    // Until the view loads, nothing else owns them.
    for (QWidget* widget : QList<QWidget*>{visualEffectView, closeButton, imageView})
        if (!widget->parent())
            delete widget;
}

void QRControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    setBackgroundColor(visualEffectView, backdrop);
    closeButton->setFont(systemFont(15));
    closeButton->setAutoDefault(false);
    imageView->setAlignment(Qt::AlignCenter);
    // Siblings added later are drawn on top, so the backdrop goes in first; added last, it would
    // hide the code and the button.
    visualEffectView->setParent(root);
    imageView->setParent(root);
    closeButton->setParent(root);
    pinTop(visualEffectView);
    pinBottom(visualEffectView);
    pinLeft(visualEffectView);
    pinRight(visualEffectView);
    pinBottom(closeButton, nullptr, -9);
    pinWidth(closeButton, 140);
    pinHeight(closeButton, 30);
    pinCenterX(closeButton);
    pinWidth(imageView, 300);
    pinHeight(imageView, 300);
    // Counted from the bottom, the button spans 9 to 39 and the image 48 to 348.
    pinBottom(imageView, closeButton, -9);
    pinCenterX(imageView);
}

} // namespace quenlark
