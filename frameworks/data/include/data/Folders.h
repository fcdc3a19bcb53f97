#pragma once

#include "data/Records.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace Data {

// The stored categories. The root (Common::Identifier::empty) is not stored: it is never
// returned, and never renamed, moved or archived. `sort`: 0 none, 1 title, 2 creation order;
// `state`: 0 all, 1 archived, 2 active. Every call but hasSubFolder() throws Common::Exception.
// A category whose stored parent is not an active category counts as a child of the root.
class Folders {
public:
    std::optional<Folder> get(const QString& id) const;
    QList<Folder> get(int sort, int state) const;
    QList<Folder> getIds(const QStringList& ids, int sort, int state) const;
    QList<Folder> get(const QString& parent, int sort, int state) const;

    // Active categories whose title contains the text (case-insensitive), sorted by title.
    QList<Folder> search(const QString& text) const;

    // Stores the categories as given (a known id is overwritten), in one transaction. Refuses
    // the root id and any category that would end up inside itself.
    void insert(const QList<Folder>& folders) const;
    void remove(const QStringList& ids, bool removed) const;
    void remove(const QString& id, bool removed) const;
    // Refuses, writing nothing, a target inside one of the moved categories or a target that is
    // neither the root nor a stored category. The root among `ids` is skipped.
    void move(const QStringList& ids, const QString& target) const;
    void rename(const QString& id, const QString& title) const;
    // Whether any active category sits inside another one. False when the database fails.
    bool hasSubFolder() const;
};

} // namespace Data
