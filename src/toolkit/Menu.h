#pragma once

#include <QMenu>
#include <QPointer>

namespace quenlark {

class Menu;

// Told when a menu opens and when it has closed. Not owned by the menu.
class NSMenuDelegate {
public:
    virtual ~NSMenuDelegate() = default;
    virtual void menuWillOpen(Menu* menu) { Q_UNUSED(menu); }
    virtual void menuDidClose(Menu* menu) { Q_UNUSED(menu); }
};

// A context menu in the manner the application builds them. An item names its action, the
// handler it asks for ("markAll", "close_command"), and has no target: the owner of the view
// that shows the menu connects the items to its handlers by that name. An item's identifier is
// its objectName.
class Menu : public QMenu {
    Q_OBJECT
public:
    explicit Menu(QWidget* parent = nullptr);

    // Appends an item with its title and action, and an identifier when one is given.
    QAction* addItem(const QString& title, const QString& action, const QString& identifier = {});
    // The action an item names; empty for separators and submenu items.
    static QString action(const QAction* item);
    static void setAction(QAction* item, const QString& action);

    // Held weakly when it is a QObject; nullptr removes it.
    NSMenuDelegate* delegate() const;
    void setDelegate(NSMenuDelegate* delegate);

    // The minimum width in points, fractions kept; the widget takes the whole pixels that hold
    // it. 0 until set.
    qreal minimumWidthF() const { return _minimumWidth; }
    void setMinimumWidthF(qreal width);

private:
    NSMenuDelegate* _delegate = nullptr;
    // Set when the delegate is a QObject, so that a destroyed one is not called.
    QPointer<QObject> _delegateObject;
    bool _delegateIsObject = false;
    qreal _minimumWidth = 0;
};

} // namespace quenlark
