#pragma once

#include "player/TabObj.h"
#include "toolkit/AppearanceChangeable.h"
#include "toolkit/View.h"

#include <data/Records.h>

#include <QPointer>
#include <functional>

class QAction;
class QToolButton;

namespace quenlark {

class Menu;
class NSLabel;
class PlayerView;

// One tab of the player's strip: the title of its video, a close button and a border on its
// left edge, coloured by state. It owns its video's player from the first time it is asked for
// it, and answers the items of its own context menu.
class TabItem : public View, public AppearanceChangeable {
    Q_OBJECT
public:
    explicit TabItem(const Data::Video& video, QWidget* parent = nullptr);
    explicit TabItem(const TabObj& tab, QWidget* parent = nullptr);
    ~TabItem() override;

    NSLabel* label;
    QToolButton* button;
    QWidget* border;
    Menu* menu;

    // Set by the tab bar: the first and the last tab of the strip, and the selected one.
    bool isRightMost = false;
    bool isLeftMost = false;
    bool isSelected = false;

    QString videoId;
    QString channelId;
    QString title;

    // Set by the tab bar while the tab is in its strip: selects the tab.
    std::function<void(TabItem*)> select;

    // Makes the player of every tab; a player without an engine takes its place in tests.
    using PlayerFactory = std::function<PlayerView*(const QString& channelId, const QString& videoId, const QString& videoUrl)>;
    static PlayerFactory& makePlayer();

    // The player, made on first use and kept for the tab's life. Nothing is loaded here.
    PlayerView* playerView();
    bool hasPlayerView() const { return !_playerView.isNull(); }

    using QWidget::update;
    // Shows another video; the player is left to the caller.
    void update(const Data::Video& video);
    void setTitle(const QString& text);
    void updateBackground();
    void appearanceChanged() override;

    // Whether an item of the tab menu is enabled, by its identifier.
    bool validateMenuItem(const QAction* item);
    // The tab menu's actions, by the name each item gives.
    void perform(const QString& action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setupView();
    QColor background() const;

    QPointer<PlayerView> _playerView;
    bool _hovered = false;
};

} // namespace quenlark
