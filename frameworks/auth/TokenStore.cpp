/*
 * Keeps one token per user, either in the system keychain or in memory, behind the interface of
 * TokenStore. Results arrive through callbacks: an empty error string means success, and reading
 * an absent token succeeds with an empty one. shared() hands out the store of the whole process,
 * which setShared() can replace.
 */
#include "auth/TokenStore.h"

#include <common/Dispatch.h>

#include <qt6keychain/keychain.h>

namespace Auth {

namespace {
// Guards the pointer in sharedStore(); take it before calling that function.
QMutex sharedMutex;
std::shared_ptr<TokenStore>& sharedStore()
{
    static std::shared_ptr<TokenStore> store;
    return store;
}

template <class JobType>
JobType* makeJob(const QString& user)
{
    // The job deletes itself once finished, so callers do not own it. With the insecure fallback
    // off, a system without a keychain reports an error instead of storing the token in plain
    // text.
    auto* job = new JobType(KeychainTokenStore::service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(user);
    return job;
}
} // namespace

std::shared_ptr<TokenStore> TokenStore::shared()
{
    QMutexLocker lock(&sharedMutex);
    auto& store = sharedStore();
    // The keychain store is made on first use, so setting another one beforehand avoids it. After
    // setShared(nullptr) the next call makes a new one.
    if (!store)
        store = std::make_shared<KeychainTokenStore>();
    return store;
}

void TokenStore::setShared(std::shared_ptr<TokenStore> store)
{
    QMutexLocker lock(&sharedMutex);
    sharedStore() = std::move(store);
}

void KeychainTokenStore::read(const QString& user, ReadDone done)
{
    auto* job = makeJob<QKeychain::ReadPasswordJob>(user);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        if (job->error() == QKeychain::NoError)
            done(job->textData(), {});
        else if (job->error() == QKeychain::EntryNotFound)
            done({}, {});
        else
            done({}, job->errorString());
    });
    job->start();
}

void KeychainTokenStore::write(const QString& user, const QString& token, Done done)
{
    auto* job = makeJob<QKeychain::WritePasswordJob>(user);
    job->setTextData(token);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        done(job->error() == QKeychain::NoError ? QString() : job->errorString());
    });
    job->start();
}

void KeychainTokenStore::remove(const QString& user, Done done)
{
    auto* job = makeJob<QKeychain::DeletePasswordJob>(user);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        // An entry that was not there counts as removed, so removing twice is no error.
        const bool gone = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
        done(gone ? QString() : job->errorString());
    });
    job->start();
}

void MemoryTokenStore::read(const QString& user, ReadDone done)
{
    QMutexLocker lock(&_mutex);
    const QString failure = _failure;
    const QString token = failure.isEmpty() ? _tokens.value(user) : QString();
    // The callback gets copies of the values, so it needs neither the lock nor the store.
    Common::Dispatch::main([done = std::move(done), token, failure] { done(token, failure); });
}

void MemoryTokenStore::write(const QString& user, const QString& token, Done done)
{
    QMutexLocker lock(&_mutex);
    const QString failure = _failure;
    // While a failure is set the tokens stay unchanged and the callback receives that error.
    if (failure.isEmpty())
        _tokens.insert(user, token);
    Common::Dispatch::main([done = std::move(done), failure] { done(failure); });
}

void MemoryTokenStore::remove(const QString& user, Done done)
{
    QMutexLocker lock(&_mutex);
    const QString failure = _failure;
    if (failure.isEmpty())
        _tokens.remove(user);
    Common::Dispatch::main([done = std::move(done), failure] { done(failure); });
}

// Looks at the stored tokens directly, even while a failure is set; an unknown user gives an empty
// string, which contains() can tell from a stored one.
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

// Makes read, write and remove fail with this error until an empty string is set.
void MemoryTokenStore::setFailure(const QString& error)
{
    QMutexLocker lock(&_mutex);
    _failure = error;
}

} // namespace Auth
