/*
 * Builds the sign-in window's widgets, places them, and lets the user drag the window by its
 * background. Each widget getter creates its widget on the first call and returns the same one
 * afterwards; viewDidLoad calls them all and then pins them. Clicks go to virtual slots, so a
 * subclass supplies the behaviour. The login button and the privacy label start hidden, while the
 * warning is visible. An appearance change recolours the two text labels and redraws the close
 * image.
 */
#include "core/LoginControllerBase.h"

#include "shared/ResourceImage.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/ImageButton.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"
#include "toolkit/View.h"

#include <common/Links.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

namespace quenlark {

namespace {

// The phrases marked in warningLabel() and privacyLabel() are searched for in these texts letter
// for letter; rewording one side alone silently loses the bold type or the link.
const QString warningText =
    QStringLiteral("Please ensure to check the \"View your YouTube account\" option in the browser during the sign-in process.");
const QString privacyText =
    QStringLiteral("By clicking \"Sign in with Google\" you agree to our Privacy Policy and Terms of Use.");

constexpr qreal imageWidth = 191;
constexpr qreal imageHeight = 46;
constexpr qreal loginButtonWidth = 180;
constexpr qreal nameWidth = 270;

// A wrapped label that asks for the height its text needs at a fixed width.
class WrappingLabel : public QLabel {
public:
    WrappingLabel(int width, QWidget* parent) : QLabel(parent), _width(width) { setWordWrap(true); }
    // The height follows from the fixed width, and the minimum is the same size, so a layout that
    // honours the hints does not cut off wrapped lines.
    QSize sizeHint() const override { return {_width, heightForWidth(_width)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int _width;
};

// One phrase of a label's text set apart: the first occurrence only.
struct Mark {
    QString phrase;
    QString open;
    QString close;
};

// The text as rich text, escaped, with each mark's phrase wrapped where it is first found. A
// phrase that is missing, or that overlaps an earlier mark, is left as it is.
QString attributed(const QString& text, const QList<Mark>& marks)
{
    struct Found {
        qsizetype at;
        // Points into the caller's list, which outlives this local one.
        const Mark* mark;
    };
    QList<Found> found;
    for (const Mark& mark : marks) {
        // An empty phrase would be found at position 0 and insert an empty pair of tags, so it
        // counts as missing.
        const qsizetype at = mark.phrase.isEmpty() ? -1 : text.indexOf(mark.phrase);
        if (at < 0)
            continue;
        // Ranges are half open. In "abcdef", "bcd" covers 1 to 4; "def" starts at 3, before 4, and
        // is dropped, while "ef" starts at 4 and is kept. The mark listed first wins.
        const bool overlaps = std::any_of(found.begin(), found.end(), [&](const Found& f) {
            return at < f.at + f.mark->phrase.size() && f.at < at + mark.phrase.size();
        });
        if (!overlaps)
            found.append({at, &mark});
    }
    // Marks may be listed in any order, but the loop below walks the text from left to right and
    // needs each start at or after the previous end.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.at < b.at; });
    QString html;
    qsizetype position = 0;
    for (const Found& f : found) {
        // Positions count characters of the plain text, so each piece is escaped after it is cut
        // out. Escaping the whole text first would shift them: a quotation mark alone grows from
        // one character to six.
        html += text.mid(position, f.at - position).toHtmlEscaped();
        html += f.mark->open + f.mark->phrase.toHtmlEscaped() + f.mark->close;
        position = f.at + f.mark->phrase.size();
    }
    html += text.mid(position).toHtmlEscaped();
    return html;
}

// A link mark, or nothing when the address does not parse.
QList<Mark> link(const QString& phrase, const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // An address such as "privacy.html" parses but has no scheme; it gives no mark, and the phrase
    // stays plain text.
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    // Encoded as a URL first, then escaped as HTML, so that an ampersand in a query is written
    // correctly inside the attribute.
    return {{phrase, QStringLiteral("<a href=\"%1\">").arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped()), QStringLiteral("</a>")}};
}

QColor withAlpha(QColor color, qreal alpha)
{
    // Multiplies the opacity the colour already has: the primary label's 217 of 255, about 0.85,
    // times 0.8 gives about 0.68.
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QColor secondaryLabelColor()
{
    return Colors::isDark() ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128);
}

QColor primaryLabelColor()
{
    return Colors::isDark() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

qreal imageScale()
{
    // Drawn at twice the size at least, so that the scaled-down button stays sharp.
    return std::max<qreal>(2, qGuiApp ? qGuiApp->devicePixelRatio() : 1);
}

QPixmap signInImage(const QString& name)
{
    return resourceImage(name, QSize(int(imageWidth), int(imageHeight)));
}

// The "xmark" symbol.
QPixmap closeImage(const QColor& color)
{
    // At scale 2 the pixmap has 28 by 28 pixels, yet the device pixel ratio lets the painter work
    // in a 14 by 14 space. The ratio has to be set before the painter is opened on the pixmap.
    const qreal scale = imageScale();
    QPixmap pixmap(QSize(qRound(14 * scale), qRound(14 * scale)));
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3, 3), QPointF(11, 11));
    painter.drawLine(QPointF(11, 3), QPointF(3, 11));
    return pixmap;
}

void setTextColor(QWidget* label, const QColor& color)
{
    // Works on a copy of the label's palette, so the other roles, the link colour among them, keep
    // their values.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

QLabel* attributedLabel(QWidget* parent, qreal size)
{
    // The same 290 as the widths pinned in layout(); the label computes its height for this width,
    // so the two must change together.
    auto* label = new WrappingLabel(290, parent);
    label->setTextFormat(Qt::RichText);
    label->setFont(systemFont(size));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // A clicked link is opened by the desktop, and no slot for it is needed.
    label->setOpenExternalLinks(true);
    label->setAutoFillBackground(false);
    label->setFrameShape(QFrame::NoFrame);
    return label;
}

} // namespace

LoginControllerBase::LoginControllerBase(QObject* parent) : ViewController(parent)
{
}

LoginControllerBase::~LoginControllerBase() = default;

View* LoginControllerBase::backgroundEffect()
{
    QWidget* parent = view();
    if (!_backgroundEffect) {
        auto* effect = new View(parent);
        effect->setObjectName(QStringLiteral("backgroundEffect"));
        // The window colour of the current palette, so that it follows the appearance.
        effect->setBackgroundRole(QPalette::Window);
        // A plain widget paints its background role only with this switched on.
        effect->setAutoFillBackground(true);
        _backgroundEffect = effect;
    }
    return _backgroundEffect;
}

ImageButton* LoginControllerBase::closeButton()
{
    QWidget* parent = view();
    if (!_closeButton) {
        auto* button = new ImageButton(parent);
        button->setObjectName(QStringLiteral("closeButton"));
        button->setAccessibleName(QStringLiteral("close window"));
        button->setAccessibleDescription(QStringLiteral("close window"));
        button->setImage(closeImage(withAlpha(primaryLabelColor(), 0.8)));
        // Connected to the base class's slot, but the call is virtual, so a subclass's override
        // runs.
        connect(button, &QAbstractButton::clicked, this, &LoginControllerBase::closeClick);
        _closeButton = button;
    }
    return _closeButton;
}

NSLabel* LoginControllerBase::nameLabel()
{
    QWidget* parent = view();
    if (!_nameLabel) {
        // The colour is chosen once: the label keeps it when the appearance changes.
        const QColor color = Colors::isDark() ? Colors::loginTitleDark() : Colors::loginTitleLight();
        auto* label = new NSLabel(QStringLiteral("QUENLARK"), 52, QFont::Medium, withAlpha(color, 0.7), parent);
        label->setObjectName(QStringLiteral("nameLabel"));
        // Desktop fonts run wider than the one the size was chosen for; the name is never cut.
        const qreal advance = QFontMetricsF(label->font()).horizontalAdvance(label->text());
        // The room is 270 less 8, so 262. A name that measures 300 has its point size multiplied
        // by 262/300, about 13 percent smaller; a name that fits keeps its size.
        const qreal room = nameWidth - 8;
        if (advance > room) {
            QFont font = label->font();
            font.setPointSizeF(font.pointSizeF() * room / advance);
            label->setFont(font);
        }
        label->setAlignment(Qt::AlignCenter);
        _nameLabel = label;
    }
    return _nameLabel;
}

ImageButton* LoginControllerBase::loginButton()
{
    QWidget* parent = view();
    if (!_loginButton) {
        auto* button = new ImageButton(parent);
        button->setObjectName(QStringLiteral("loginButton"));
        button->setAccessibleName(QStringLiteral("Sign in with Google"));
        button->normalImage = signInImage(QStringLiteral("signin-normal"));
        button->pressedImage = signInImage(QStringLiteral("signin-pressed"));
        button->setImage(*button->normalImage);
        // Stays hidden until the warning has been acknowledged, as LoginController::warningClick()
        // shows it.
        button->setHidden(true);
        connect(button, &QAbstractButton::clicked, this, &LoginControllerBase::loginClick);
        _loginButton = button;
    }
    return _loginButton;
}

QPushButton* LoginControllerBase::warningButton()
{
    QWidget* parent = view();
    if (!_warningButton) {
        auto* button = new QPushButton(QStringLiteral("I UNDERSTAND"), parent);
        button->setObjectName(QStringLiteral("warningButton"));
        button->setFont(systemFont(15, QFont::DemiBold));
        button->setMinimumHeight(32);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QAbstractButton::clicked, this, &LoginControllerBase::warningClick);
        _warningButton = button;
    }
    return _warningButton;
}

QLabel* LoginControllerBase::warningLabel()
{
    QWidget* parent = view();
    if (!_warningLabel) {
        QLabel* label = attributedLabel(parent, 14);
        label->setObjectName(QStringLiteral("warningLabel"));
        label->setText(attributed(warningText, {{QStringLiteral("View your YouTube account"), QStringLiteral("<b>"), QStringLiteral("</b>")}}));
        // Stored before colorLabels(), which reaches the label through this field and would skip
        // it while null.
        _warningLabel = label;
        colorLabels();
    }
    return _warningLabel;
}

QLabel* LoginControllerBase::privacyLabel()
{
    QWidget* parent = view();
    if (!_privacyLabel) {
        QLabel* label = attributedLabel(parent, 13);
        label->setObjectName(QStringLiteral("privacyLabel"));
        // An address that gives no mark adds an empty list, so the other link still works and the
        // sentence stays whole.
        label->setText(attributed(privacyText, link(QStringLiteral("Privacy Policy"), Common::Links::privacyPolicy())
                                                   + link(QStringLiteral("Terms of Use"), Common::Links::termsOfService())));
        label->setHidden(true);
        _privacyLabel = label;
        colorLabels();
    }
    return _privacyLabel;
}

void LoginControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Built in this order, each one above the one before.
    backgroundEffect();
    closeButton();
    nameLabel();
    loginButton();
    warningLabel();
    warningButton();
    privacyLabel();
    // Pinned once all widgets exist, in the stacking order set above.
    layout();
    // With this as the receiver, Qt drops the connection when the controller is destroyed,
    // although the shared service lives on.
    connect(&AppearanceService::shared(), &AppearanceService::changed, this, &LoginControllerBase::appearanceChanged);
}

void LoginControllerBase::layout()
{
    pinTop(backgroundEffect(), nullptr, 0);
    pinBottom(backgroundEffect(), nullptr, 0);
    pinLeft(backgroundEffect(), nullptr, 0);
    pinRight(backgroundEffect(), nullptr, 0);

    pinWidth(closeButton(), 14);
    pinHeight(closeButton(), 14);
    pinTop(closeButton(), nullptr, 8);
    pinLeft(closeButton(), nullptr, 8);

    pinCenterX(nameLabel());
    pinWidth(nameLabel(), nameWidth);
    pinHeight(nameLabel(), 70);
    // The middle column hangs together: the name is pinned to the login button, the warning to the
    // name, and the warning button to the warning. A change to one offset moves whatever is pinned
    // after it.
    pinBottom(nameLabel(), loginButton(), -15);

    pinWidth(loginButton(), loginButtonWidth);
    // Keeps the image's proportions: 180 * 46 / 191 is about 43.3.
    pinHeight(loginButton(), loginButtonWidth * imageHeight / imageWidth);
    pinCenterX(loginButton());
    pinCenterY(loginButton());

    pinTop(warningLabel(), nameLabel(), 12);
    pinCenterX(warningLabel());
    pinWidth(warningLabel(), 290);

    pinTop(warningButton(), warningLabel(), 35);
    pinCenterX(warningButton());
    pinWidth(warningButton(), 270);

    pinCenterX(privacyLabel());
    pinBottom(privacyLabel(), nullptr, -15);
    pinWidth(privacyLabel(), 290);
}

void LoginControllerBase::colorLabels()
{
    const QColor color = withAlpha(secondaryLabelColor(), 0.8);
    // Either label can be null here, since the warning label is built and coloured before the
    // privacy label exists.
    if (_warningLabel)
        setTextColor(_warningLabel, color);
    if (_privacyLabel)
        setTextColor(_privacyLabel, color);
}

void LoginControllerBase::appearanceChanged()
{
    // Everything but the product name, which keeps the colour it was built with.
    colorLabels();
    // The close image is painted in a fixed colour and has to be drawn again; the field is tested
    // so that this call never builds the button.
    if (_closeButton)
        _closeButton->setImage(closeImage(withAlpha(primaryLabelColor(), 0.8)));
}

bool LoginControllerBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()) {
        QWidget* window = view()->window();
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            QWindow* handle = window->windowHandle();
            // The window system is asked to move the window first. Where there is no native handle
            // or it declines, the drag is done by hand below; after a success _dragging stays
            // false and moves pass through.
            if (handle && handle->startSystemMove())
                return true;
            _dragging = true;
            // Both starting points are kept, so each move is computed from the start and no error
            // adds up.
            _dragStart = mouse->globalPosition().toPoint();
            _windowStart = window->pos();
            return true;
        }
        case QEvent::MouseMove:
            if (_dragging) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // With the pointer pressed at (500, 300) and the window at (400, 200), a move to
                // (520, 310) puts the window at (420, 210).
                window->move(_windowStart + mouse->globalPosition().toPoint() - _dragStart);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Only the left button ends the drag; releasing another one meanwhile leaves it
            // running.
            if (_dragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                _dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Whatever was not consumed by a drag goes on to the base class's filter, including events of
    // other watched objects.
    return ViewController::eventFilter(watched, event);
}

} // namespace quenlark
