/*
 * Fills the node list of an outline by search and provides the request counting, term splitting
 * and node building that subclasses use to load categories. The folder and channel searches run
 * directly, while the metadata search reads in the thread pool and returns to the main thread to
 * store its result. Each search starts with reset(), which raises the request number, so a late
 * metadata result can be recognised and dropped.
 */
#include "tree/NodeCacheBase.h"

#include "shared/Settings.h"

#include <common/Dispatch.h>
#include <common/Report.h>

#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>
#include <optional>

namespace quenlark {

namespace {
const QString baseFile = QStringLiteral("Quenlark/NodeCacheBase");

// The blanks a term is trimmed of: tabs and the space separators, not line breaks.
bool isBlank(QChar c)
{
    // The space separators include the no-break space.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedOfBlanks(const QString& piece)
{
    // For a piece of two blanks, start reaches 2, the second loop does not run and the result is
    // empty.
    qsizetype start = 0;
    qsizetype end = piece.size();
    while (start < end && isBlank(piece[start]))
        ++start;
    while (end > start && isBlank(piece[end - 1]))
        --end;
    return piece.mid(start, end - start);
}

struct MetadataResult {
    QList<Data::Channel> channels;
    std::optional<QString> error;
};

// Runs in the thread pool: the title lookup here, the description lookup beside it.
MetadataResult lookUp(const std::shared_ptr<Data::Repository>& repository, const QStringList& terms)
{
    MetadataResult result;
    // The repository and the terms are captured by value, so this task depends on no locals of the
    // calling thread.
    QFuture<QSet<QString>> description =
        QtConcurrent::run([repository, terms] { return repository->channels.searchDescription(terms); });
    try {
        QSet<QString> ids = repository->channels.searchTitle(terms);
        // result() blocks until the description lookup ends and rethrows its exception here. The
        // set keeps a channel that matches both lookups from appearing twice.
        ids.unite(description.result());
        // The set has no order of its own, so the sort is asked for here.
        result.channels = repository->channels.getIds(QStringList(ids.cbegin(), ids.cend()), Data::Sort::title,
                                                      Data::State::active);
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
        // The other lookup ends before the result goes back; its own failure adds nothing.
        try {
            description.waitForFinished();
        } catch (const std::exception&) {
        }
    }
    return result;
}
} // namespace

NodeCacheBase::NodeCacheBase() = default;
NodeCacheBase::~NodeCacheBase() = default;

void NodeCacheBase::reset()
{
    // Raising the number first also drops a metadata search that is still running.
    beginRequest();
    nodes.clear();
    ids.clear();
    id.clear();
}

// These do nothing unless overridden; the mixed cache overrides only the form for a single
// category.
void NodeCacheBase::set(const QStringList&) {}
void NodeCacheBase::set(const QString&) {}

void NodeCacheBase::searchFolder(const QString& text)
{
    // With the stored keys cleared too, the next set() for the category shown before the search
    // loads it again.
    reset();
    try {
        nodes = makeNodes(_repository->folders.search(text));
    } catch (const std::exception& error) {
        Common::report(error, baseFile, QStringLiteral("searchFolder(_:)"));
    }
}

void NodeCacheBase::searchChannel(const QString& text, const QStringList& in)
{
    reset();
    try {
        nodes = makeNodes(in.isEmpty() ? _repository->channels.search(text) : _repository->channels.search(text, in));
    } catch (const std::exception& error) {
        Common::report(error, baseFile, QStringLiteral("searchChannel(_:in:)"));
    }
}

QFuture<void> NodeCacheBase::searchChannelMetadata(const QString& text, const QStringList& in)
{
    reset();
    // Taken after reset(): if that made the number 5 and a later load makes it 6, this search's
    // result is dropped.
    const quint64 request = _request;
    const QStringList terms = searchTerms(text);
    const auto repository = Common::Container::shared<Data::Repository>();
    // The promise is shared because QPromise can only be moved, while the pool's function must be
    // copyable.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();

    // Made here on the main thread, where it is also read.
    QPointer<QObject> alive(&_lifetime);
    auto finish = [this, alive, promise, request, in](const MetadataResult& result) {
        // The cache may be gone by now, so the pointer to it is used only after this check.
        if (alive && !promise->isCanceled()) {
            if (result.error)
                Common::report(*result.error, baseFile, QStringLiteral("searchChannelMetadata(_:in:)"));
            else
                finishMetadataSearch(request, result.channels, in);
        }
        // Finished on the dropped path as well, so that nobody waits on the future for good.
        promise->finish();
    };
    // The worker touches only its captured copies; the cache itself is reached in finish, back on
    // the main thread.
    QThreadPool::globalInstance()->start([repository, terms, finish] {
        const MetadataResult result = lookUp(repository, terms);
        Common::Dispatch::main([finish, result] { finish(result); });
    });
    return future;
}

void NodeCacheBase::finishMetadataSearch(quint64 request, const QList<Data::Channel>& channels, const QStringList& in)
{
    // A newer request (a search, a load, a reset) owns the list now.
    if (request != _request)
        return;
    QList<NodePtr> found;
    if (in.isEmpty()) {
        found = makeNodes(channels);
    } else {
        // Only the direct parent counts, not categories further up. Going through the channels in
        // order keeps their title sort.
        const QSet<QString> parents(in.cbegin(), in.cend());
        for (const Data::Channel& channel : channels)
            if (parents.contains(channel.parent))
                found.append(std::make_shared<Node>(channel));
    }
    nodes = found;
}

QStringList NodeCacheBase::searchTerms(const QString& text)
{
    QStringList terms;
    // For example, " news ,, tech, " gives "news", "tech" and an empty term: the empty piece is
    // skipped before trimming, the blank one is not.
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        terms.append(trimmedOfBlanks(piece));
    return terms;
}

QList<NodePtr> NodeCacheBase::makeNodes(const QList<Data::Folder>& folders)
{
    QList<NodePtr> result;
    result.reserve(folders.size());
    for (const Data::Folder& folder : folders)
        result.append(std::make_shared<Node>(folder));
    return result;
}

QList<NodePtr> NodeCacheBase::makeNodes(const QList<Data::Channel>& channels)
{
    QList<NodePtr> result;
    result.reserve(channels.size());
    for (const Data::Channel& channel : channels)
        result.append(std::make_shared<Node>(channel));
    return result;
}

int NodeCacheBase::channelSortCode()
{
    // The stores' codes start one higher than the setting's raw values, so raw value 0 becomes
    // code 1.
    return rawValue(channelSort.wrappedValue()) + 1;
}

} // namespace quenlark
