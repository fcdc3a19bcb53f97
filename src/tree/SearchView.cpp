#include "tree/SearchView.h"

#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/ImageButton.h"
#include "toolkit/Layout.h"
#include "tree/SearchControllers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace quenlark {

namespace {
constexpr int symbolSize = 14;

// The two small symbols of the field, drawn in the secondary text colour.
QPixmap symbol(bool magnifier)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(symbolSize, symbolSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(128, 128, 128), 1.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    if (magnifier) {
        painter.drawEllipse(QRectF(1.5, 1.5, 8.5, 8.5));
        painter.drawLine(QPointF(9.0, 9.0), QPointF(12.5, 12.5));
    } else {
        painter.drawLine(QPointF(3.5, 3.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 3.5), QPointF(3.5, 10.5));
    }
    return pixmap;
}
} // namespace

SearchView::SearchView()
    : QWidget(nullptr)
    , iconView(new QLabel)
    , textView(new QLineEdit)
    , clearButton(new ImageButton)
    , sub(new QTimer(this))
{
    setBackgroundColor(this, Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
    addBorder(this, Colors::pick(Colors::borderLight(), Colors::borderDark()), {BorderSide::bottom}, 1);

    iconView->setPixmap(symbol(true));
    iconView->setAlignment(Qt::AlignCenter);
    iconView->setAccessibleDescription(QString());

    textView->setFrame(false);
    textView->setAutoFillBackground(false);
    QPalette palette = textView->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    textView->setPalette(palette);
    textView->setPlaceholderText(QStringLiteral("Search"));
    textView->setAttribute(Qt::WA_MacShowFocusRect, false);
    textView->setFont(systemFont(13));
    textView->installEventFilter(this);

    clearButton->setImage(symbol(false));
    clearButton->setAccessibleDescription(QString());
    clearButton->setFocusPolicy(Qt::NoFocus);

    for (QWidget* view : {static_cast<QWidget*>(iconView), static_cast<QWidget*>(textView),
                          static_cast<QWidget*>(clearButton)})
        view->setParent(this);

    pinTop(iconView, nullptr, 0);
    pinBottom(iconView, nullptr, 0);
    pinLeft(iconView, nullptr, 0);
    pinWidth(iconView, 30);
    pinTop(clearButton, nullptr, 0);
    pinBottom(clearButton, nullptr, 0);
    pinRight(clearButton, nullptr, 0);
    pinWidth(clearButton, 30);
    pinCenterY(textView, 0);
    pinLeft(textView, iconView, 0);
    pinRight(textView, clearButton, 0);

    connect(clearButton, &QAbstractButton::clicked, this, &SearchView::clear);

    // Only the user's edits feed the debounce: texts set by code (setText) do not.
    sub->setSingleShot(true);
    // A coarse timer may fire a little early; the pause must be the whole half second.
    sub->setTimerType(Qt::PreciseTimer);
    sub->setInterval(debounceMsecs);
    connect(textView, &QLineEdit::textEdited, this, [this](const QString& text) {
        _pendingText = text;
        sub->start();
    });
    connect(sub, &QTimer::timeout, this, [this] { search(_pendingText); });
    // An emptied field shows no search and searches nothing it held before, also when code
    // emptied it. Only the user's own deletion of the whole text still waits to be searched: that
    // search leaves search mode.
    connect(textView, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() && !(sub->isActive() && _pendingText.isEmpty())) {
            sub->stop();
            searching = false;
        }
    });
}

void SearchView::search(const QString& text)
{
    searching = !text.isEmpty();
    if (Searchable* controller = SearchControllers::controller(searchTarget))
        controller->search(text);
}

void SearchView::clear()
{
    if (textView->text().isEmpty())
        return;
    textView->clear();
    search(QString());
}

bool SearchView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quenlark
