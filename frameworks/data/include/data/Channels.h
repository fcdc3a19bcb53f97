#pragma once

#include "data/Records.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

namespace Data {

// The stored channels. `sort`: Sort (0 none, 1 title, 2 subscription date, newest first);
// `state`: State (0 all, 1 archived, 2 active). Every call throws Common::Exception.
// A channel whose stored parent is not an active category counts as a child of the root.
class Channels {
public:
    std::optional<Channel> get(const QString& id) const;
    QList<Channel> get(int sort, int state) const;
    QList<Channel> getIds(const QStringList& ids, int sort, int state) const;
    // The channels directly in one category.
    QList<Channel> get(const QString& parent, int sort, int state) const;
    QList<Channel> getParents(const QStringList& parents, int sort, int state) const;
    QSet<QString> identifiers() const;

    // Active channels whose title contains the text (case-insensitive), sorted by title. A blank
    // text matches nothing.
    QList<Channel> search(const QString& text) const;
    // The same, among the channels directly in the given categories.
    QList<Channel> search(const QString& text, const QStringList& in) const;
    // Ids of the channels whose title, or stored description, contains any of the terms.
    QSet<QString> searchTitle(const QStringList& str) const;
    QSet<QString> searchDescription(const QStringList& str) const;

    // Stores new channels in one transaction. A channel already stored gets the new title,
    // thumbnail and date but keeps its category and archived flag.
    void insert(const QList<Channel>& channels) const;
    // Deletes the channels with their metadata, their videos and the videos' metadata.
    void erase(const QStringList& ids) const; // delete(_:)
    // Archives (true) or restores (false); nothing is deleted.
    void remove(const QStringList& ids, bool removed) const;
    void remove(const QString& id, bool removed) const;
    // Moves the channels into `target`, the root or a stored category.
    void move(const QStringList& ids, const QString& target) const;
};

} // namespace Data
