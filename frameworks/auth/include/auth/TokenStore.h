#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

namespace Auth {

// Where the refresh token of each user is kept. Calls are made on the main thread and answer
// later on the main thread; an empty error means success, any other is message(failure).
class TokenStore {
public:
    // Why the store failed, as far as the user can do something about it.
    enum class Failure { none, noService, locked, other };
    // The cause in words a user can act on, never the backend's own text.
    static QString message(Failure failure);

    // `token` is empty when nothing is stored for the user.
    using ReadDone = std::function<void(const QString& token, const QString& error)>;
    using Done = std::function<void(const QString& error)>;

    virtual ~TokenStore() = default;
    virtual void read(const QString& user, ReadDone done) = 0;
    virtual void write(const QString& user, const QString& token, Done done) = 0;
    virtual void remove(const QString& user, Done done) = 0;

    // The store that a default-made Auth uses: the system secret store unless a test set
    // another one.
    static std::shared_ptr<TokenStore> shared();
    static void setShared(std::shared_ptr<TokenStore> store);
};

// The system secret store (Secret Service, KWallet, Keychain, Credential Manager) through
// qtkeychain, service "Quenlark", one entry per user id. There is no plain-text fallback: when
// no secret store is reachable, storing fails and the sign-in reports it.
class KeychainTokenStore : public TokenStore {
public:
    void read(const QString& user, ReadDone done) override;
    void write(const QString& user, const QString& token, Done done) override;
    void remove(const QString& user, Done done) override;

    // The cause behind one of qtkeychain's errors (a QKeychain::Error and its text, which is
    // often a raw D-Bus message).
    static Failure failureOf(int error, const QString& text);

    static inline const QString service = QStringLiteral("Quenlark");
};

// Process memory only (tests). Answers are queued like those of the real store.
class MemoryTokenStore : public TokenStore {
public:
    void read(const QString& user, ReadDone done) override;
    void write(const QString& user, const QString& token, Done done) override;
    void remove(const QString& user, Done done) override;

    QString value(const QString& user) const;
    bool contains(const QString& user) const;
    // Every call fails for this cause while it is set.
    void setFailure(Failure failure);

private:
    mutable QMutex _mutex;
    QHash<QString, QString> _tokens;
    Failure _failure = Failure::none;
};

} // namespace Auth
