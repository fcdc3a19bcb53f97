/*
 * Keeps one token per user behind a replaceable process-wide store, with one implementation on the
 * system keychain and one in memory. Callers take the store from shared() and call read, write or
 * remove, whose results arrive through the callback they pass in. An empty failure text means
 * success; failures become user-facing text in message(). The keychain version starts a fresh job
 * for each call and classifies its error, while the memory version answers from its own tokens and
 * can be told to fail.
 */
#include "auth/TokenStore.h"

#include <common/Dispatch.h>
#include <common/Report.h>

#include <qt6keychain/keychain.h>

#include <algorithm>

namespace Auth {

namespace {
// Guards the pointer held by sharedStore(), not the store behind it; MemoryTokenStore locks its
// own data.
QMutex sharedMutex;
std::shared_ptr<TokenStore>& sharedStore()
{
    static std::shared_ptr<TokenStore> store;
    return store;
}

// The cause for the user; the backend's own text only goes to the error log.
QString failureText(const QKeychain::Job& job, const QString& function)
{
    Common::report(QStringLiteral("The secret store failed: %1").arg(job.errorString()), QStringLiteral("Auth/TokenStore"),
                   function);
    // Reached only after a job error. failureOf() never gives Failure::none, so this text is never
    // empty and cannot be taken for success.
    return TokenStore::message(KeychainTokenStore::failureOf(job.error(), job.errorString()));
}

// Sets up what read, write and remove share; the caller then adds its data, connects to finished
// and starts the job.
template <class JobType>
JobType* makeJob(const QString& user)
{
    auto* job = new JobType(KeychainTokenStore::service);
    // The job deletes itself after finishing, so nobody else owns it. The lambdas below may use it
    // only while finished is being delivered.
    job->setAutoDelete(true);
    // Without a secure backend the job fails rather than keeping the token in plain text.
    job->setInsecureFallback(false);
    job->setKey(user);
    return job;
}
} // namespace

// The keychain store is created on first use, under the lock so that two threads cannot each make
// one. The returned pointer shares ownership, so a store in use survives a later setShared().
std::shared_ptr<TokenStore> TokenStore::shared()
{
    QMutexLocker lock(&sharedMutex);
    auto& store = sharedStore();
    if (!store)
        store = std::make_shared<KeychainTokenStore>();
    return store;
}

// Passing null drops the current store, and the next shared() builds a new keychain one.
void TokenStore::setShared(std::shared_ptr<TokenStore> store)
{
    QMutexLocker lock(&sharedMutex);
    sharedStore() = std::move(store);
}

QString TokenStore::message(Failure failure)
{
    switch (failure) {
    // MemoryTokenStore relies on this being empty: it goes ahead only when the text is.
    case Failure::none: return {};
    case Failure::noService:
        return QStringLiteral("no secret service is running (start a keyring such as GNOME Keyring or KWallet)");
    case Failure::locked:
        return QStringLiteral("the keyring is locked or has no default collection (unlock it, or create a default "
                              "keyring, in your keyring manager)");
    case Failure::other: break;
    }
    return QStringLiteral("the secret store refused it");
}

TokenStore::Failure KeychainTokenStore::failureOf(int error, const QString& text)
{
    // The backends' own words: libsecret passes D-Bus errors through, KWallet's wrapper adds its
    // prefix, the old GNOME Keyring API has texts of its own.
    static const QStringList noService = {
        QStringLiteral("ServiceUnknown"),       QStringLiteral("not provided by any .service files"),
        QStringLiteral("NoServer"),             QStringLiteral("D-Bus is not running"),
        QStringLiteral("autolaunch D-Bus"),     QStringLiteral("No keyring daemon"),
    };
    static const QStringList locked = {
        QStringLiteral("IsLocked"), QStringLiteral("locked"), QStringLiteral("No such secret collection"),
        QStringLiteral("NoSuchObject"), QStringLiteral("No such keyring"),
    };
    const auto mentions = [&text](const QStringList& words) {
        return std::any_of(words.cbegin(), words.cend(),
                           [&text](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
    };
    // A missing service is tested first and wins over a lock: AccessDenied with "ServiceUnknown"
    // in the text gives noService, AccessDenied with unrelated text gives locked.
    if (error == QKeychain::NoBackendAvailable || mentions(noService))
        return Failure::noService;
    // A write that finds no collection to go into comes back as EntryNotFound.
    if (error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser || error == QKeychain::EntryNotFound
        || mentions(locked))
        return Failure::locked;
    return Failure::other;
}

void KeychainTokenStore::read(const QString& user, ReadDone done)
{
    auto* job = makeJob<QKeychain::ReadPasswordJob>(user);
    // A user without an entry is no error here: EntryNotFound answers with an empty token and an
    // empty failure, before failureOf() could class it as locked.
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        if (job->error() == QKeychain::NoError)
            done(job->textData(), {});
        else if (job->error() == QKeychain::EntryNotFound)
            done({}, {});
        else
            done({}, failureText(*job, QStringLiteral("read()")));
    });
    job->start();
}

void KeychainTokenStore::write(const QString& user, const QString& token, Done done)
{
    auto* job = makeJob<QKeychain::WritePasswordJob>(user);
    job->setTextData(token);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        done(job->error() == QKeychain::NoError ? QString() : failureText(*job, QStringLiteral("write()")));
    });
    job->start();
}

void KeychainTokenStore::remove(const QString& user, Done done)
{
    auto* job = makeJob<QKeychain::DeletePasswordJob>(user);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        // Removing an entry that does not exist counts as done, so a repeated remove succeeds.
        const bool gone = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
        done(gone ? QString() : failureText(*job, QStringLiteral("remove()")));
    });
    job->start();
}

// The outcome is fixed under the lock at the time of the call, so a later write() or setFailure()
// does not change it. An unknown user gives an empty token without a failure, as with the
// keychain.
void MemoryTokenStore::read(const QString& user, ReadDone done)
{
    QMutexLocker lock(&_mutex);
    const QString failure = message(_failure);
    const QString token = failure.isEmpty() ? _tokens.value(user) : QString();
    Common::Dispatch::main([done = std::move(done), token, failure] { done(token, failure); });
}

void MemoryTokenStore::write(const QString& user, const QString& token, Done done)
{
    QMutexLocker lock(&_mutex);
    const QString failure = message(_failure);
    // While a failure is set, the token stored earlier stays as it was.
    if (failure.isEmpty())
        _tokens.insert(user, token);
    Common::Dispatch::main([done = std::move(done), failure] { done(failure); });
}

void MemoryTokenStore::remove(const QString& user, Done done)
{
    QMutexLocker lock(&_mutex);
    const QString failure = message(_failure);
    if (failure.isEmpty())
        _tokens.remove(user);
    Common::Dispatch::main([done = std::move(done), failure] { done(failure); });
}

// Ignores the set failure, so it shows what is stored even while read() fails. An unknown user
// gives an empty string; contains() tells that from a stored empty token.
QString MemoryTokenStore::value(const QString& user) const
{
    QMutexLocker lock(&_mutex);
    return _tokens.value(user);
}

bool MemoryTokenStore::contains(const QString& user) const
{
    QMutexLocker lock(&_mutex);
    return _tokens.contains(user);
}

// Applies to each later read, write and remove until Failure::none is set.
void MemoryTokenStore::setFailure(Failure failure)
{
    QMutexLocker lock(&_mutex);
    _failure = failure;
}

} // namespace Auth
