/*
 * Creates all the panes, stacks their views in one scrolling document and moves between them.
 * viewDidLoad chains the views from top to bottom, and the first viewDidAppear measures them and
 * fixes the document's height. While it is on screen the controller is registered with
 * Common::Views, where the section list finds it. scrollToPane then brings a pane up and dims the
 * rest, and isFocused remembers the dimming until unhighlightPanes fades it away.
 */
#include "settings/SettingsPaneController.h"

#include "settings/AppearanceSettings.h"
#include "settings/CacheSettings.h"
#include "settings/ChannelSettings.h"
#include "settings/DataSettings.h"
#include "settings/DownloadSettings.h"
#include "settings/FolderSettings.h"
#include "settings/InterfaceSettings.h"
#include "settings/NotificationSettings.h"
#include "settings/PlayerSettings.h"
#include "settings/SearchSettings.h"
#include "settings/StartupSettings.h"
#include "settings/VideoSettings.h"
#include "toolkit/Layout.h"
#include "toolkit/TransparentScrollView.h"
#include "tree/NodeItemBase.h"

#include <common/Views.h>

#include <QScrollBar>
#include <QVariantAnimation>

namespace quenlark {

SettingsPaneController::SettingsPaneController()
    : appearanceSettings(new AppearanceSettings(Settings::appearance)),
      startupSettings(new StartupSettings(Settings::startup)),
      downloadSettings(new DownloadSettings(Settings::download)),
      interfaceSettings(new InterfaceSettings(Settings::interface)),
      notificationSettings(new NotificationSettingsPane(Settings::notifications)),
      playerSettings(new PlayerSettings(Settings::player)), folderSettings(new FolderSettings(Settings::folders)),
      subscriptionSettings(new ChannelSettings(Settings::subscription)),
      videoSettings(new VideoSettings(Settings::videos)), searchSettings(new SearchSettings(Settings::search)),
      cacheSettings(new CacheSettings(Settings::cache)), dataSettings(new DataSettings(Settings::data))
{
    // As children of this controller the panes are deleted with it.
    for (SettingsPaneBase* pane : panes())
        pane->setParent(this);
}

SettingsPaneController::~SettingsPaneController() = default;

QList<SettingsPaneBase*> SettingsPaneController::panes() const
{
    // This order decides the stacking and has to match the section list. It differs from the
    // enum's order, so pane() searches by id instead of using the id as an index.
    return {appearanceSettings, interfaceSettings, startupSettings, downloadSettings, notificationSettings,
            playerSettings, folderSettings, subscriptionSettings, videoSettings, searchSettings, cacheSettings,
            dataSettings};
}

SettingsPaneBase* SettingsPaneController::pane(Settings id) const
{
    for (SettingsPaneBase* pane : panes())
        if (pane->id == id)
            return pane;
    return nullptr;
}

TransparentScrollView* SettingsPaneController::scrollView()
{
    if (!_scrollView) {
        _scrollView = new TransparentScrollView;
        _scrollView->setFrameShape(QFrame::NoFrame);
        _scrollView->setVerticalScrollBar(new TransparentScroller(Qt::Vertical));
        _scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        _scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The document takes the column's width, so no pane is cut at its right edge; its height
        // is the panes' once the column is first shown.
        _scrollView->setWidgetResizable(true);
        auto* document = new QWidget;
        document->setAutoFillBackground(false);
        // The scroll area takes ownership of the document.
        _scrollView->setWidget(document);
        _scrollView->viewport()->setAutoFillBackground(false);
    }
    return _scrollView;
}

QWidget* SettingsPaneController::documentView()
{
    return scrollView()->widget();
}

void SettingsPaneController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* scroll = scrollView();
    scroll->setParent(view());
    scroll->show();
    pinTop(scroll, nullptr, 0);
    pinBottom(scroll, nullptr, 0);
    pinLeft(scroll, nullptr, 0);
    pinRight(scroll, nullptr, 0);
    QWidget* document = documentView();
    QWidget* previous = nullptr;
    for (SettingsPaneBase* pane : panes()) {
        QWidget* paneView = pane->view();
        paneView->setParent(document);
        paneView->show();
        pinLeft(paneView, nullptr, 0);
        pinRight(paneView, nullptr, 0);
        // The first pane has no previous one and is pinned to the top of the document; each later
        // one starts where the one before it ends.
        pinTop(paneView, previous, 0);
        previous = paneView;
    }
}

void SettingsPaneController::viewDidAppear()
{
    ViewController::viewDidAppear();
    // Comes before the isLoaded check, because viewDidDisappear removes the registration and every
    // new appearance has to restore it.
    Common::Views::registerObject(this);
    // Measuring and scrolling to the top happen once, so a later appearance leaves the scroll
    // position alone.
    if (isLoaded)
        return;
    isLoaded = true;
    int height = 0;
    for (SettingsPaneBase* pane : panes())
        height += fittingSize(pane->view()).height();
    // A resizable scroll area would otherwise be free to shrink the document to the viewport. Pane
    // heights of 200 and 150 give a minimum of 350, and a lower viewport then scrolls.
    documentView()->setMinimumHeight(height);
    layoutIfNeeded(documentView());
    scrollView()->verticalScrollBar()->setValue(0);
}

void SettingsPaneController::viewDidDisappear()
{
    ViewController::viewDidDisappear();
    Common::Views::remove(this);
}

// Panes near the end stop lower: the scroll stays inside the document.
void SettingsPaneController::scrollToPane(Settings id)
{
    SettingsPaneBase* target = pane(id);
    if (!target)
        return;
    QWidget* paneView = target->view();
    // Pending layout has to be applied first, or y() below could be out of date.
    layoutIfNeeded(documentView());
    scrollView()->verticalScrollBar()->setValue(paneView->y());
    highlightPane(paneView);
}

void SettingsPaneController::highlightPane(QWidget* paneView)
{
    isFocused = true;
    // Sets every pane, not just the new one, so choosing a second section also dims the pane
    // chosen before.
    for (SettingsPaneBase* pane : panes())
        setAlphaValue(pane->view(), pane->view() == paneView ? 1.0 : 0.5);
}

void SettingsPaneController::unhighlightPanes()
{
    // The pointer may enter the column many times; without this check each entry would start a new
    // set of animations.
    if (!isFocused)
        return;
    isFocused = false;
    for (SettingsPaneBase* pane : panes()) {
        QWidget* paneView = pane->view();
        auto* animation = new QVariantAnimation(paneView);
        animation->setDuration(unhighlightMsecs);
        // Starts from the current strength: the dimmed panes go from 0.5 to 1.0, while the
        // highlighted one simply stays at 1.0.
        animation->setStartValue(alphaValue(paneView));
        animation->setEndValue(1.0);
        // The view is both the animation's parent and the context of this connection, so the
        // callback cannot outlive the view it captures.
        connect(animation, &QVariantAnimation::valueChanged, paneView,
                [paneView](const QVariant& value) { setAlphaValue(paneView, value.toReal()); });
        // The animation deletes itself when it ends, so none pile up on the view.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

} // namespace quenlark
