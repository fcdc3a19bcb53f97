#pragma once

#include "toolkit/ViewController.h"
#include "toolkit/lists/ListItem.h"

#include <QList>

class QPushButton;

namespace quenlark {

class ListView;

// The archive window's content: the archived channels in title order, each with "Restore" and
// "Open", above "Close" and "Open All". Registered in Common::Views while its view is loaded, so
// that a download that archived channels can refresh the list.
class ArchiveController : public ViewController {
    Q_OBJECT
public:
    explicit ArchiveController(QObject* parent = nullptr);
    ~ArchiveController() override;

    ListView* const listView;
    QPushButton* const closeButton;
    QPushButton* const openButton;

    // The rows of every archived channel, with its stored thumbnail where there is one.
    QList<ListItem> getItems() const;
    // Fills the list afresh from the database.
    void reloadItems();

    void appearanceChanged() override;

public Q_SLOTS:
    void closeClick();
    // Opens the page of every archived channel, as the database lists them now.
    void openClick();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Restores through the tree of the current layout; the row goes only when the channel is
    // active again.
    void restoreRow(const QString& id);
    void showItems();
    static void openRow(const QString& id);
    bool _bordered = false;
};

} // namespace quenlark
