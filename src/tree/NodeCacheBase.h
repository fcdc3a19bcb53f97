#pragma once

#include "tree/Node.h"

#include <common/Container.h>
#include <common/Report.h>
#include <data/Repository.h>

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>

namespace quenlark {

// The nodes one outline shows for its last request: the children of one category, the channels
// of a list of categories, or the results of a search. A repeated request does not go back to
// the database. Main thread only; the metadata search does its reading in the thread pool.
class NodeCacheBase {
public:
    NodeCacheBase();
    virtual ~NodeCacheBase();
    NodeCacheBase(const NodeCacheBase&) = delete;
    NodeCacheBase& operator=(const NodeCacheBase&) = delete;

    Common::Dependency<Data::Repository> _repository;
    QList<NodePtr> nodes;
    // The categories the channel list was loaded for.
    QStringList ids;
    // The category the list was loaded for; empty when nothing is (the root id is not empty).
    QString id;

    // Forgets the last request, so that the next one loads whatever was loaded before.
    void reset();

    virtual void set(const QStringList& ids);
    virtual void set(const QString& id);
    virtual void searchFolder(const QString& text);
    // Within the given categories (directly in them) when the list is not empty.
    virtual void searchChannel(const QString& text, const QStringList& in);
    // Channels whose title or description contains any of the comma-separated terms. The
    // lookups run off the main thread; the nodes are written on the main thread, and only when
    // no newer request reached this cache meanwhile and the returned future was not cancelled.
    // The future finishes once the nodes are in place (or the result was dropped).
    virtual QFuture<void> searchChannelMetadata(const QString& text, const QStringList& in);

    // The terms of a metadata search: the pieces between commas, without empty pieces, trimmed
    // of blanks (not of line breaks). A piece of blanks alone stays as an empty term.
    static QStringList searchTerms(const QString& text);

protected:
    // Every change of content starts a new request; late results of an older one are dropped.
    void beginRequest() { ++_request; }
    // Starts a request for the category, or the categories element by element (the same ones in
    // another order are another request), and empties the nodes; false for the stored request.
    template <class Key>
    bool beginRequest(Key& stored, const Key& key)
    {
        if (key == stored)
            return false;
        beginRequest();
        nodes.clear();
        stored = key;
        return true;
    }
    // The nodes from `read`. On an error the list stays empty and the request stays stored:
    // asking again for the same one does not retry until the cache is reset or loaded for another.
    template <class Read>
    void fill(const QString& where, const QString& function, Read&& read)
    {
        try {
            nodes = read();
        } catch (const std::exception& error) {
            Common::report(error, where, function);
        }
    }

    static QList<NodePtr> makeNodes(const QList<Data::Folder>& folders);
    static QList<NodePtr> makeNodes(const QList<Data::Channel>& channels);
    // "channelSort" as the stores' sort code.
    static int channelSortCode();

private:
    void finishMetadataSearch(quint64 request, const QList<Data::Channel>& channels, const QStringList& in);

    quint64 _request = 0;
    // Lives and dies with the cache, so that a late result can tell whether the cache is gone.
    QObject _lifetime;
};

} // namespace quenlark
