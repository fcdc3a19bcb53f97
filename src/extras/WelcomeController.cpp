/*
 * Drives the welcome wizard from a single number, `index`. The constructor makes all six page
 * views up front, and showPage brings the container, the dots and the buttons in line with
 * `index`. Clicks and arrow keys change `index` by one and call showPage again. A page is owned by
 * the container while shown and by this controller otherwise.
 */
#include "extras/WelcomeController.h"
#include "extras/WelcomePanels.h"

#include "toolkit/KeyCode.h"
#include "toolkit/Layout.h"
#include "toolkit/Window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace quenlark {

namespace {
// Made in page order, so that the plain pages take their colours in that order; only the view
// is kept.
template <class Page>
QWidget* pageView()
{
    // The page object dies at the end of this statement, while its view lives on without a parent.
    return Page().view();
}
} // namespace

WelcomeController::WelcomeController()
    : welcomePanel(pageView<WelcomePanel>()), subscriptionPanel(pageView<SubscriptionPanel>()), videoPanel(pageView<VideoPanel>()),
      playerPanel(pageView<PlayerPanel>()), managePanel(pageView<ManagePanel>()), loginPanel(pageView<LoginPanel>())
{
}

WelcomeController::~WelcomeController()
{
    // The pages not in the container belong to nobody else.
    for (QWidget* page : pages())
        if (!page->parent())
            delete page;
}

QList<QWidget*> WelcomeController::pages() const
{
    return {welcomePanel, subscriptionPanel, videoPanel, playerPanel, managePanel, loginPanel};
}

void WelcomeController::viewDidLoad()
{
    // The base comes first: showPage needs the pixmaps and the laid-out container it makes.
    WelcomeControllerBase::viewDidLoad();
    view()->setFocusPolicy(Qt::StrongFocus);
    showPage();
}

void WelcomeController::viewDidAppear()
{
    view()->setFocus(Qt::OtherFocusReason);
}

void WelcomeController::showPage()
{
    if (index >= 0 && index < pageCount) {
        showPanel(pages().at(index));
    } else if (index == pageCount) {
        // "Done" raises `index` from 5 to 6, which is no page but the signal to close.
        if (Window* window = viewWindow())
            window->close();
    }
    const QList<QLabel*> all = dots();
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i]->setPixmap(i == index ? circle_fill.value_or(QPixmap()) : circle_hollow.value_or(QPixmap()));
    backButton->setEnabled(index > 0);
    nextButton->setText(index == pageCount - 1 ? QStringLiteral("Done") : QStringLiteral("Next"));
}

void WelcomeController::showPanel(QWidget* page)
{
    const QList<QWidget*> shown = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Each call takes out the page before, so the container holds one page at most. Without a
    // parent the old page stays alive for "Back", and the destructor finds it.
    if (!shown.isEmpty()) {
        shown.first()->hide();
        shown.first()->setParent(nullptr);
    }
    page->setParent(container);
    pinTop(page);
    pinBottom(page);
    pinLeft(page);
    pinRight(page);
    page->show();
}

void WelcomeController::nextClick()
{
    ++index;
    showPage();
}

void WelcomeController::backClick()
{
    --index;
    showPage();
}

bool WelcomeController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const quint16 code = KeyCode::of(static_cast<QKeyEvent*>(event));
        if (code == KeyCode::leftArrow) {
            if (index > 0)
                backClick();
            // On the first page the key is swallowed without moving, so `index` can't fall below
            // 0.
            return true;
        }
        if (code == KeyCode::rightArrow) {
            nextClick();
            return true;
        }
    }
    return WelcomeControllerBase::eventFilter(watched, event);
}

} // namespace quenlark
