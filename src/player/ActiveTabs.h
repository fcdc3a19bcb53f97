#pragma once

#include "player/TabObj.h"

#include <QList>

namespace quenlark {

class TabItem;

// The records of the open tabs, in the order the tabs were added, and the open-tabs file that
// keeps them between sessions.
class ActiveTabs {
public:
    // The records, in order.
    QList<TabObj> objs() const;

    // Each record belongs to its tab: another tab of the same video keeps its own.
    void append(const TabItem* tab);
    void remove(const TabItem* tab);
    // The tab's record takes the video the tab shows now.
    void update(const TabItem* tab);

    // The records of the open-tabs file; none for a missing file or one that does not decode
    // whole, which is reported.
    static QList<TabObj> load();
    // One new tab per record, in order; nothing is added anywhere.
    static QList<TabItem*> makeTabItems(const QList<TabObj>& objs);
    // Writes the records to the open-tabs file in place of the earlier one; an error is
    // reported and leaves the earlier file.
    void save() const;

private:
    struct Entry {
        TabObj obj;
        const TabItem* tab;
    };
    QList<Entry> _entries;
};

// The closed tabs, the last closed at the end. Kept in memory only.
class RemovedTabs {
public:
    QList<TabObj> objs;

    void append(const TabItem* tab);
};

} // namespace quenlark
