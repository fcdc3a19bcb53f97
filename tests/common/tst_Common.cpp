/*
 * Tests the support layer in the Common namespace: service container, view registry, settings
 * store, user folders, error log, notifications and main-thread dispatch. These are reached
 * through static functions, so their state belongs to the process and not to one test. Each test
 * declares a TempProfile first, so it is destroyed last, and resets the counters it reads. The
 * small types at the top are what gets put into the container and the registry. Tests that use
 * other threads wait for them before judging the outcome.
 */
#include <QtTest>
#include <QtConcurrent>

#include "support/TempProfile.h"

#include <common/Container.h>
#include <common/Dispatch.h>
#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/NotificationCenter.h>
#include <common/Report.h>
#include <common/Store.h>
#include <common/Views.h>

#include <atomic>

namespace {

// Counts constructions over all instances, so a test can tell one shared object from several equal
// ones. The static count outlives a test, so a test that reads it sets it to 0 first. It is atomic
// because pool threads may construct too.
struct Counter {
    static inline std::atomic<int> made{0};
    Counter() { ++made; }
    int value = 0;
};

struct Other {
    int value = 7;
};

// A service whose constructor needs another one.
struct Composite {
    // Resolving inside a constructor re-enters the container while Composite is still being built.
    // A container holding a non-recursive lock during construction would hang here.
    Composite() : counter(&Common::Container::resolve<Counter>()) {}
    Counter* counter;
};

class Searchable {
public:
    virtual ~Searchable() = default;
    virtual QString name() const = 0;
};

class Panel : public QObject {
    Q_OBJECT
};

// Can be looked up in Views under either base. The QObject side must stay first in the base list,
// as moc requires.
class SearchPanel : public Panel, public Searchable {
    Q_OBJECT
public:
    explicit SearchPanel(QString name) : _name(std::move(name)) {}
    QString name() const override { return _name; }

private:
    QString _name;
};

// The cases have the values 0, 1 and 2, which is why StoreEnum is given 3 as their number below.
enum class Sort { title, date, count };

// Gives an empty string when the file cannot be opened, so checking that a text is absent proves
// something only once another check has found a text that is present.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Waiting on a thread-pool future may run the task on the waiting thread; this never does.
void runOnOtherThread(std::function<void()> work)
{
    // A QThread must not be destroyed while running, so wait() has to come before the pointer
    // leaves scope. It also makes what the work wrote visible to the caller.
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->start();
    thread->wait();
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills a table, and
// the slot of the same name without the ending runs once for each row.
class tst_Common : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void containerGivesOneInstancePerType();
    void containerBuildsOnceUnderConcurrentResolves();
    void containerRefusesUnregisteredType();

    void viewsKeepRegistryOrderAndForgetDestroyed();
    void viewsRegisterTwiceAndRemoveUnknown();

    void defaultsReadBackButAreNotStored();
    void valuesSurviveReopen_data();
    void valuesSurviveReopen();
    void enumFallsBackToFirstCase_data();
    void enumFallsBackToFirstCase();
    void concurrentWritesLoseNothing();

    void unsafeUserNamesAreRefused_data();
    void unsafeUserNamesAreRefused();
    void locationsFollowUser();

    void reportWritesOneLinePerError();
    void reportStaysUnderCapFromManyThreads();

    void notificationDeliveredOnPostingThread();
    void notificationSkipsRemovedAndDestroyedObservers();
    void notificationObserverRemovedDuringPostIsSkipped();

    void dispatchRunsOnMainThreadWhileContextLives();
};

// The first Counter is marked with 42, so the lookups through the container, Composite and
// Dependency can be recognised as that same object. One construction has to serve them all.
void tst_Common::containerGivesOneInstancePerType()
{
    TempProfile profile;
    Counter::made = 0;
    Common::Container::registerType<Counter>();
    Common::Container::registerType<Other>();
    Common::Container::registerType<Composite>();

    Counter& first = Common::Container::resolve<Counter>();
    first.value = 42;
    QCOMPARE(&Common::Container::resolve<Counter>(), &first);
    QCOMPARE(Common::Container::resolve<Other>().value, 7);
    // A constructor that resolves another service gets the shared one.
    QCOMPARE(Common::Container::resolve<Composite>().counter, &first);

    Common::Dependency<Counter> dependency;
    QCOMPARE(dependency->value, 42);
    QCOMPARE(&*dependency, &first);
    QCOMPARE(Counter::made.load(), 1);

    // Reset takes away the registration itself. containerRefusesUnregisteredType needs the
    // registration of Other made here to be gone.
    Common::Container::reset();
    QVERIFY(!Common::Container::isRegistered<Counter>());
}

// Eight pool tasks and the main thread ask for the same type. If the container let a second caller
// into the sleeping factory before the first had stored its object, the count would end above 1.
void tst_Common::containerBuildsOnceUnderConcurrentResolves()
{
    TempProfile profile;
    Counter::made = 0;
    Common::Container::registerType<Counter>([] {
        QThread::msleep(20); // widen the window in which a second thread could build its own
        return std::make_shared<Counter>();
    });
    QList<QFuture<Counter*>> futures;
    for (int i = 0; i < 8; ++i)
        futures.append(QtConcurrent::run([] { return &Common::Container::resolve<Counter>(); }));
    for (auto& f : futures)
        QCOMPARE(f.result(), &Common::Container::resolve<Counter>());
    QCOMPARE(Counter::made.load(), 1);
}

void tst_Common::containerRefusesUnregisteredType()
{
    TempProfile profile;
    QVERIFY_THROWS_EXCEPTION(Common::Exception, Common::Container::resolve<Other>());
}

// Objects are deleted here without a call to remove, so the registry has to notice the destruction
// by itself. Of the four registered, plain is the one that is not Searchable.
void tst_Common::viewsKeepRegistryOrderAndForgetDestroyed()
{
    TempProfile profile;
    auto* a = new SearchPanel("a");
    auto* plain = new Panel;
    auto* b = new SearchPanel("b");
    auto* c = new SearchPanel("c");
    Common::Views::registerObject(a);
    Common::Views::registerObject(plain);
    Common::Views::registerObject(b);
    Common::Views::registerObject(c);

    auto names = [] {
        QStringList result;
        for (auto* s : Common::Views::get<Searchable>())
            result.append(s->name());
        return result;
    };
    QCOMPARE(names(), QStringList({"a", "b", "c"}));
    QCOMPARE(Common::Views::get<Panel>().size(), 4);

    delete b;
    QCOMPARE(names(), QStringList({"a", "c"}));
    delete a;
    // With a and b gone, c is the first match, and plain and c make the count 2. When nothing
    // matches, resolve gives null, unlike the container, which throws.
    QCOMPARE(Common::Views::resolve<Searchable>()->name(), QString("c"));
    QCOMPARE(Common::Views::count(), 2);
    delete c;
    QCOMPARE(Common::Views::resolve<Searchable>(), nullptr);
    QCOMPARE(Common::Views::resolve<Panel>(), plain);
    delete plain;
    QCOMPARE(Common::Views::count(), 0);
}

void tst_Common::viewsRegisterTwiceAndRemoveUnknown()
{
    TempProfile profile;
    SearchPanel a("a"), b("b");
    Panel stranger;
    Common::Views::registerObject(&a);
    Common::Views::registerObject(&b);
    Common::Views::registerObject(&a);
    Common::Views::remove(&stranger);
    // The second registration neither lists a twice nor moves it behind b. One remove then takes
    // it out, so registrations are not counted.
    QCOMPARE(Common::Views::get<Searchable>(), QList<Searchable*>({&a, &b}));
    Common::Views::remove(&a);
    QCOMPARE(Common::Views::get<Searchable>(), QList<Searchable*>({&b}));
}

void tst_Common::defaultsReadBackButAreNotStored()
{
    TempProfile profile;
    // Defaults lie beneath the stored values: a read falls through to them, but isStored and the
    // file know nothing of them.
    Common::Store::registerDefaults({{"showActivity", true}, {"refresh", 15}, {"user", "default"}});
    Common::StoreValue<bool> showActivity("showActivity");
    Common::StoreValue<int> refresh("refresh");
    QCOMPARE(showActivity.wrappedValue(), true);
    QCOMPARE(int(refresh), 15);

    refresh = 30; // a write elsewhere syncs the file; the defaults must not go with it
    const QString file = readFile(Common::Store::path());
    QVERIFY(file.contains("refresh=30"));
    QVERIFY(!file.contains("showActivity"));
    QVERIFY(!file.contains("user"));
    QVERIFY(!Common::Store::isStored("showActivity"));

    showActivity = false;
    QCOMPARE(showActivity.wrappedValue(), false);
    // Removing the stored false uncovers the default true again; it does not leave the key without
    // a value.
    Common::Store::removeValue("showActivity");
    QCOMPARE(showActivity.wrappedValue(), true);
}

void tst_Common::valuesSurviveReopen_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("bool false") << QVariant(false);
    QTest::newRow("int") << QVariant(-12);
    // Two to the power of 40 does not fit in 32 bits, so a store that narrowed integers would lose
    // it.
    QTest::newRow("large int") << QVariant(qint64(1) << 40);
    QTest::newRow("double") << QVariant(1712345678.25);
    // Separators, quotes and a newline could split or end an entry in a text file unless they are
    // escaped.
    QTest::newRow("text with separators") << QVariant(QString("a=b; c, \"d\" [e]\n"));
    QTest::newRow("string list") << QVariant(QStringList({"x", "y,z", ""}));
    QTest::newRow("single string list") << QVariant(QStringList({"only"}));
}

void tst_Common::valuesSurviveReopen()
{
    TempProfile profile;
    QFETCH(QVariant, value);
    Common::Store::setValue("key", value);
    Common::Store::reset(Common::Store::path()); // read back from the file, not from memory
    const QVariant read = Common::Store::value("key");
    // Converts by the type of the original, because a text file may give back a number as a
    // string. In the default branch, toStringList also turns a plain string into a list of one, so
    // the single-item row passes in either form.
    switch (value.typeId()) {
    case QMetaType::Bool: QCOMPARE(read.toBool(), value.toBool()); break;
    case QMetaType::Int: QCOMPARE(read.toInt(), value.toInt()); break;
    case QMetaType::LongLong: QCOMPARE(read.toLongLong(), value.toLongLong()); break;
    case QMetaType::Double: QCOMPARE(read.toDouble(), value.toDouble()); break;
    case QMetaType::QString: QCOMPARE(read.toString(), value.toString()); break;
    default: QCOMPARE(read.toStringList(), value.toStringList()); break;
    }
}

void tst_Common::enumFallsBackToFirstCase_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("in range") << QVariant(2) << 2;
    QTest::newRow("negative") << QVariant(-1) << 0;
    QTest::newRow("one past the end") << QVariant(3) << 0;
    QTest::newRow("huge") << QVariant(qint64(1) << 33) << 0;
    QTest::newRow("text") << QVariant("date") << 0;
    QTest::newRow("empty") << QVariant(QString()) << 0;
}

// A bad stored value falls back to the first case, not to the registered default. The default is
// date, index 1, yet a stored 3 or -1 has to read as 0. The default counts only while nothing is
// stored.
void tst_Common::enumFallsBackToFirstCase()
{
    TempProfile profile;
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    Common::Store::registerDefaults({{"sort", int(Sort::date)}});
    Common::StoreEnum<Sort> sort("sort", 3);
    QCOMPARE(sort.wrappedValue(), Sort::date); // the default, nothing stored
    Common::Store::setValue("sort", stored);
    // The sort object was made before this reopening and must still read the current store, not a
    // value it remembered.
    Common::Store::reset(Common::Store::path());
    QCOMPARE(int(sort.wrappedValue()), expected);

    sort = Sort::count;
    QCOMPARE(Common::Store::value("sort").toInt(), 2); // the case index
}

void tst_Common::concurrentWritesLoseNothing()
{
    TempProfile profile;
    constexpr int threads = 8, keys = 60;
    Common::StoreValue<int> shared("shared");
    QList<QFuture<void>> futures;
    for (int t = 0; t < threads; ++t)
        futures.append(QtConcurrent::run([t] {
            for (int k = 0; k < keys; ++k) {
                // Each thread has its own keys and its own range of numbers: thread 3 with key 5
                // stores 3005. As the keys stay below 1000, a crossed write shows as a wrong
                // number.
                Common::StoreValue<int>(QString("t%1/k%2").arg(t).arg(k)) = t * 1000 + k;
                Common::Store::value("shared"); // reads interleaved with the writes
            }
        }));
    // The main thread writes too, with its event loop running.
    for (int k = 0; k < keys; ++k) {
        shared = k;
        QCoreApplication::processEvents();
    }
    for (auto& f : futures)
        f.waitForFinished();

    // Only what reached the file counts from here on: 8 times 60 thread keys, and the shared key,
    // whose last write was 59.
    Common::Store::reset(Common::Store::path());
    for (int t = 0; t < threads; ++t)
        for (int k = 0; k < keys; ++k)
            QCOMPARE(Common::StoreValue<int>(QString("t%1/k%2").arg(t).arg(k)).wrappedValue(), t * 1000 + k);
    QCOMPARE(shared.wrappedValue(), keys - 1);
}

void tst_Common::unsafeUserNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("parent path") << "../other";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("absolute") << "/etc";
    QTest::newRow("space") << "a b";
    QTest::newRow("newline") << "a\nb";
    // Joined from pieces, because a QString made from a C string would stop at the nul and hold
    // just the first letter.
    QTest::newRow("nul") << QString("a") + QChar(0) + "b";
    QTest::newRow("non-ascii letter") << QString::fromUtf8("jos\u00e9");
    QTest::newRow("dot inside") << "a.b";
    QTest::newRow("too long") << QString(129, 'a');
}

void tst_Common::unsafeUserNamesAreRefused()
{
    TempProfile profile;
    QFETCH(QString, name);
    // A valid name is set first, so that each refusal can be seen to leave the current user
    // unchanged.
    Common::FileSystem::setUser("UC_safe-1");
    QVERIFY_THROWS_EXCEPTION(Common::Exception, Common::FileSystem::setUser(name));
    QCOMPARE(Common::FileSystem::user(), QString("UC_safe-1"));
}

void tst_Common::locationsFollowUser()
{
    TempProfile profile;
    Common::FileSystem::setUser("1234567890");
    const QString folder = Common::FileSystem::userFolder();
    QVERIFY(folder.startsWith(profile.dataFolder()));
    QVERIFY(folder.endsWith("/1234567890"));
    for (const QString& path : {Common::FileSystem::database(), Common::FileSystem::tabs()})
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
    const QString videos = Common::FileSystem::videoThumbnails();
    const QString channels = Common::FileSystem::channelThumbnails();
    QVERIFY(videos.contains("1234567890") && channels.contains("1234567890"));
    QVERIFY(videos != channels);

    // Locations are worked out from the user at the time of the call. A path string kept across
    // setUser, such as folder here, still names the previous user's place.
    Common::FileSystem::setUser("default");
    QVERIFY(Common::FileSystem::database() != folder + "/database.sqlite");
    QVERIFY(!Common::FileSystem::videoThumbnails().contains("1234567890"));
    QVERIFY(Common::FileSystem::applicationFolder().startsWith(profile.dataFolder()));
}

void tst_Common::reportWritesOneLinePerError()
{
    TempProfile profile;
    Common::report(Common::Exception("disk full\nFAKE entry", "Quenlark/Data", "open()"),
                   "Quenlark/ActiveTabs", "save()");
    Common::report(std::runtime_error("plain error\r\nsecond"), "Quenlark/Services", "run()");
    QVERIFY(Common::reportLogPath().startsWith(profile.dataFolder()));
    // A line break within a message has to become a space, or the text after it would look like an
    // entry of its own. The first entry names both the place that reported and the place the
    // exception came from.
    const QStringList lines = readFile(Common::reportLogPath()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains("Quenlark/ActiveTabs save(): disk full FAKE entry"));
    QVERIFY(lines[0].contains("Quenlark/Data"));
    QVERIFY(lines[1].contains("Quenlark/Services run(): plain error"));
}

void tst_Common::reportStaysUnderCapFromManyThreads()
{
    TempProfile profile;
    const QString filler(400, 'x');
    constexpr int threads = 6, each = 800; // about 2 MB in all: twice the cap
    QList<QFuture<void>> futures;
    for (int t = 0; t < threads; ++t)
        futures.append(QtConcurrent::run([t, filler] {
            for (int i = 0; i < each; ++i)
                Common::report(QString("t%1 n%2 %3").arg(t).arg(i).arg(filler), "Quenlark/Test", "run()");
        }));
    for (auto& f : futures)
        f.waitForFinished();
    Common::report(QString("last"), "Quenlark/Test", "end()");

    const QString log = readFile(Common::reportLogPath());
    QVERIFY(QFileInfo(Common::reportLogPath()).size() <= Common::reportLogCap);
    const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
    // Keeping under the cap must not mean dropping nearly everything: at a little over 400
    // characters a line, 100 lines are only some 40 kB.
    QVERIFY(lines.size() > 100);
    for (const QString& line : lines) // whole lines only, none torn by another thread
        QVERIFY2(line.endsWith(filler) || line.endsWith("end(): last"), qPrintable(line.left(80)));
    QVERIFY(lines.last().endsWith("end(): last"));
}

void tst_Common::notificationDeliveredOnPostingThread()
{
    TempProfile profile;
    QObject observer;
    QThread* deliveredOn = nullptr;
    QVariantMap received;
    int calls = 0;
    Common::receive(Common::loginFinished, &observer, [&](const Common::Notification& n) {
        deliveredOn = QThread::currentThread();
        received = n.userInfo;
        ++calls;
    });
    // Adds 100 so that a misrouted delivery leaves 101, which differs from the 2 of a double
    // delivery.
    Common::receive(Common::logoutFinished, &observer, [&](const Common::Notification&) { calls += 100; });

    QThread* poster = nullptr;
    // The main thread runs no event loop while it waits here, so a delivery queued to the
    // observer's thread would leave calls at 0.
    runOnOtherThread([&poster] {
        poster = QThread::currentThread();
        Common::NotificationCenter::post(Common::loginFinished, {{"id", "1234"}});
    });
    QCOMPARE(calls, 1); // delivered before post() returned, to the named observer only
    QCOMPARE(deliveredOn, poster);
    QVERIFY(deliveredOn != QThread::currentThread());
    QCOMPARE(received.value("id").toString(), QString("1234"));
}

void tst_Common::notificationSkipsRemovedAndDestroyedObservers()
{
    TempProfile profile;
    QStringList calls;
    QObject kept, removed;
    auto* destroyed = new QObject;
    Common::receive(Common::displayUserConsent, &kept, [&](const Common::Notification&) { calls << "kept"; });
    Common::receive(Common::displayUserConsent, &removed, [&](const Common::Notification&) { calls << "removed"; });
    Common::receive(Common::displayUserConsent, destroyed, [&](const Common::Notification&) { calls << "destroyed"; });
    Common::remove(&removed);
    delete destroyed;
    Common::NotificationCenter::post(Common::displayUserConsent);
    QCOMPARE(calls, QStringList({"kept"}));
    // The handlers hold a reference to calls. The second post shows that nothing is left to use
    // it.
    Common::remove(&kept);
    Common::NotificationCenter::post(Common::displayUserConsent);
    QCOMPARE(calls, QStringList({"kept"}));
}

// The first handler removes the second observer in the middle of a post. Delivery that walked a
// copy of the list without checking again would still call it.
void tst_Common::notificationObserverRemovedDuringPostIsSkipped()
{
    TempProfile profile;
    QStringList calls;
    QObject first, second;
    Common::receive(Common::logoutFinished, &first, [&](const Common::Notification&) {
        calls << "first";
        Common::remove(&second);
    });
    Common::receive(Common::logoutFinished, &second, [&](const Common::Notification&) { calls << "second"; });
    Common::NotificationCenter::post(Common::logoutFinished);
    QCOMPARE(calls, QStringList({"first"}));
    Common::remove(&first);
}

void tst_Common::dispatchRunsOnMainThreadWhileContextLives()
{
    TempProfile profile;
    QThread* ranOn = nullptr;
    bool ranForDeleted = false;
    auto* context = new QObject;
    runOnOtherThread([&ranOn, &ranForDeleted, context] {
        Common::Dispatch::main([&ranOn] { ranOn = QThread::currentThread(); });
        Common::Dispatch::main(context, [&ranForDeleted] { ranForDeleted = true; });
    });
    // Deleted after the worker has queued its call but before the main event loop runs it, which
    // is the case the context argument covers.
    delete context;
    QVERIFY(ranOn == nullptr); // queued, not run inside the worker
    QTRY_COMPARE(ranOn, QThread::currentThread());
    // The call for the deleted context was queued second. Another pass gives it the chance to run,
    // so the check below does not pass merely by being early.
    QCoreApplication::processEvents();
    QVERIFY(!ranForDeleted);
}

// Runs the tests under a QCoreApplication, which gives them an event loop without a display. The
// moc file is included because Q_OBJECT classes are defined in this source file.
QTEST_GUILESS_MAIN(tst_Common)
#include "tst_Common.moc"
