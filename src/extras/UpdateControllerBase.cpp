/*
 * Builds the update window's widgets and arranges them, leaving the button actions to virtual
 * handlers. Loading first creates the widgets, then attaches them to the view and pins them: icon
 * at the left, texts beside it, the release notes below and the buttons along the bottom. Colours
 * depend on the current appearance and are applied at creation and again whenever it changes.
 */
#include "extras/UpdateControllerBase.h"

#include "shared/ResourceImage.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWebEngineView>

namespace quenlark {

namespace {
constexpr int iconSize = 76;

// An auto-default button in a dialog becomes the default when it gains focus and would take the
// Enter key from the install button.
QPushButton* squareButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setAutoDefault(false);
    return button;
}
} // namespace

void UpdateControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    setupViews();
    setupLayout();
}

// Most widgets start without a parent and belong to nobody until setupLayout() attaches them to
// the view, so the two must run in this order.
void UpdateControllerBase::setupViews()
{
    iconView = new QLabel;
    iconView->setAlignment(Qt::AlignCenter);
    iconView->setPixmap(resourceImage(QStringLiteral("Icon"), QSize(iconSize, iconSize)));
    iconView->setScaledContents(false);
    titleLabel = new NSLabel(QStringLiteral("A new version of Quenlark is available!"), 14, QFont::Bold, QColor());
    // $X and $Y are plain text here, not substituted by this class; UpdateController replaces the
    // whole message once loading is done.
    messageLabel = new NSLabel(QStringLiteral("Quenlark $X is now available - you have $Y Would you like to download it now?"), 13,
                               QFont::Normal, QColor());
    releaseLabel = new NSLabel(QStringLiteral("Release Notes:"), 14, QFont::Bold, QColor());
    skipButton = squareButton(QStringLiteral("Skip This Version"), nullptr);
    laterButton = squareButton(QStringLiteral("Remind Me Later"), nullptr);
    installButton = squareButton(QStringLiteral("Install Update"), nullptr);
    installButton->setDefault(true);
    QPalette blue = installButton->palette();
    blue.setColor(QPalette::Button, QColor(0, 122, 255));
    blue.setColor(QPalette::ButtonText, Qt::white);
    installButton->setPalette(blue);
    // The handlers are virtual, so connecting the base class's method still reaches the subclass's
    // override.
    connect(skipButton, &QPushButton::clicked, this, &UpdateControllerBase::handleSkipClick);
    connect(laterButton, &QPushButton::clicked, this, &UpdateControllerBase::handleLaterClick);
    connect(installButton, &QPushButton::clicked, this, &UpdateControllerBase::handleInstallClick);
    // The frame is a plain widget behind the page; its colour shows around the page as a border.
    _webFrame = new QWidget;
    webView = new QWebEngineView(_webFrame);
    applyColors();
}

void UpdateControllerBase::setupLayout()
{
    QWidget* root = view();
    // The web view is not in this list because it must stay a child of its frame.
    for (QWidget* subview : QList<QWidget*>{iconView, titleLabel, messageLabel, releaseLabel, skipButton, laterButton,
                                             installButton, _webFrame})
        subview->setParent(root);
    // Insets of 1 on all four sides leave a one-pixel rim of the frame visible. Offsets are
    // positive from the left and top, negative from the right and bottom.
    pinTop(webView, nullptr, 1);
    pinLeft(webView, nullptr, 1);
    pinRight(webView, nullptr, -1);
    pinBottom(webView, nullptr, -1);
    pinTop(iconView, nullptr, 12);
    pinLeft(iconView, nullptr, 12);
    pinWidth(iconView, iconSize);
    pinHeight(iconView, iconSize);
    pinTop(titleLabel, nullptr, 18);
    pinLeft(titleLabel, iconView, 12);
    pinTop(messageLabel, titleLabel, 8);
    pinLeft(messageLabel, iconView, 12);
    // Two lines: both version texts can be long.
    messageLabel->setWordWrap(true);
    pinRight(messageLabel, nullptr, -18);
    // A fixed height keeps the release notes in place whatever the text's length: a line spacing
    // of 16 gives 32 pixels.
    pinHeight(messageLabel, 2 * QFontMetrics(messageLabel->font()).lineSpacing());
    pinTop(releaseLabel, messageLabel, 8);
    pinLeft(releaseLabel, iconView, 12);
    // The right-hand buttons are chained from the edge inwards, so a wider install title pushes
    // the later button to the left.
    pinRight(installButton, nullptr, -18);
    pinBottom(installButton, nullptr, -18);
    pinRight(laterButton, installButton, -18);
    pinBottom(laterButton, nullptr, -18);
    pinLeft(skipButton, iconView, 12);
    pinBottom(skipButton, nullptr, -18);
    // The frame is held between the release heading and the install button, so it takes up
    // whatever height the window has left.
    pinTop(_webFrame, releaseLabel, 18);
    pinLeft(_webFrame, iconView, 12);
    pinRight(_webFrame, nullptr, -18);
    pinBottom(_webFrame, installButton, -18);
}

void UpdateControllerBase::appearanceChanged()
{
    applyColors();
}

// The light or dark variant is picked at the moment of the call, which is why an appearance change
// has to run this again.
void UpdateControllerBase::applyColors()
{
    setBackgroundColor(view(), Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
    if (_webFrame)
        setBackgroundColor(_webFrame, Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

} // namespace quenlark
