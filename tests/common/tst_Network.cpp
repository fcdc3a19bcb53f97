/*
 * Tests the code that talks to the network: the thumbnail cache, the feedback form and the
 * validation of replies. A LoopbackServer plays the remote side and counts requests, so a test can
 * check both the result and whether anyone was asked. Thumbnail tests redirect the cache with
 * ThumbnailOptions, start a fetch with a catcher and wait in arrived until the Caught is filled.
 * Feedback tests wait on a future and turn its outcome into text with failureOf. Waiting is done
 * by running the event loop, since answers are delivered through it.
 */
#include <QtTest>
#include <QtConcurrent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QBuffer>
#include <QImage>
#include <atomic>
#include <memory>
#include <optional>

#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

#include <common/Exception.h>
#include <common/Feedback.h>
#include <common/Links.h>
#include <common/Store.h>
#include <common/ThumbnailCache.h>
#include <common/Validate.h>

// Makes the type known to the meta-type system, so that a row of test data can carry a whole
// server response.
Q_DECLARE_METATYPE(LoopbackServer::Response)

namespace {

// The ids double as file names in the cache: an image is kept as the id followed by .jpg.
const QString channelId = QStringLiteral("UCabcdefghijklmnopqrstuv");
const QString videoId = QStringLiteral("dQw4w9WgXcQ");
// A small encoded picture of one colour, as a thumbnail server answers it.
QByteArray pictureOf(const QColor& color)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The bytes are PNG, although most tests serve them as image/jpeg and the cache keeps them
    // under .jpg. Decoding goes by the content, so neither label matters.
    picture.save(&buffer, "PNG");
    return bytes;
}

// Two colours give two different byte strings, so an answer taken from the wrong place, or for the
// wrong id, is noticed.
const QByteArray picture = pictureOf(Qt::red);
const QByteArray videoPicture = pictureOf(Qt::blue);

// A picture with filler after its end, which decoders pass over, to reach a size.
QByteArray padded(const QByteArray& bytes, qint64 size)
{
    // The result has exactly the requested size as long as that is not below the size of the
    // input. Asking for one byte over the cap gives a valid picture whose only fault is its
    // length.
    return bytes + QByteArray(size - bytes.size(), '\0');
}

// Points the thumbnail fetches at the loopback server for one test case.
class ThumbnailOptions {
public:
    // The current options are saved in the initializer list, before the body replaces them. A
    // video address is then built from videoBase, the id and /mqdefault.jpg, which is the path the
    // tests route. Plain http is allowed for loopback because the server speaks nothing else here.
    explicit ThumbnailOptions(const LoopbackServer& server, int timeoutMs = 5000, int deadlineMs = 10000)
        : _saved(Common::ThumbnailCache::options())
    {
        Common::ThumbnailCache::Options options;
        options.videoBase = server.base() + "/vi/";
        options.loopbackHttp = true;
        options.timeoutMs = timeoutMs;
        options.deadlineMs = deadlineMs;
        Common::ThumbnailCache::setOptions(options);
    }
    // A failing QVERIFY or QCOMPARE returns from the test at once. Restoring in the destructor
    // keeps the altered options from reaching the next test even then.
    ~ThumbnailOptions() { Common::ThumbnailCache::setOptions(_saved); }

private:
    Common::ThumbnailCache::Options _saved;
};

// Polls while running the event loop, so that work depending on this thread's events can go on.
// Gives false when the time is up, without cancelling anything.
template <class T>
bool finished(const QFuture<T>& future, int ms = 10000)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, ms);
}

// The answer of one thumbnail fetch, and the thread it came on.
struct Caught {
    // Without a value no answer has come yet, while an empty array is an answer that says there is
    // no image. Tests for dropped answers and for failures depend on that difference.
    std::optional<QByteArray> bytes;
    QThread* thread = nullptr;
};

Common::ThumbnailCache::Answer catcher(Caught& caught)
{
    // Holds the Caught by reference, so it must stay alive until the answer has come or can no
    // longer come.
    return [&caught](const QByteArray& bytes) {
        caught.bytes = bytes;
        caught.thread = QThread::currentThread();
    };
}

bool arrived(const Caught& caught, int ms = 10000)
{
    return QTest::qWaitFor([&] { return caught.bytes.has_value(); }, ms);
}

// The message of the failure a finished future carries; empty when it succeeded.
QString failureOf(QFuture<void> future)
{
    // waitForFinished throws again what the task threw, and does so on each call, so one future
    // can be asked repeatedly. On an unfinished future it would block this thread, so the tests
    // call finished first.
    try {
        future.waitForFinished();
    } catch (const Common::Exception& e) {
        // A failure with an empty message gets a text of its own, because an empty result means
        // success here.
        return e.message().isEmpty() ? QStringLiteral("<empty message>") : e.message();
    } catch (...) {
        return QStringLiteral("<not a Common::Exception>");
    }
    return {};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The tests write into cache folders that do not exist yet, and QFile does not create missing
    // folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Port 0 lets the system choose a free port. Once the probe is closed nobody listens there, so a
// connection to that number is refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// Slots ending in _data supply rows for the slot of the same name. Each test sets up its own
// server, so request counts start from zero.
class tst_Network : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thumbnailHitFromDiskWithoutRequest();
    void thumbnailMissDownloadsAndKeeps();
    void thumbnailAnswers_data();
    void thumbnailAnswers();
    void thumbnailKeptFileThatIsNoImage_data();
    void thumbnailKeptFileThatIsNoImage();
    void thumbnailRefusedAddressMakesNoRequest_data();
    void thumbnailRefusedAddressMakesNoRequest();
    void thumbnailUnsafeIdAnswersNothing_data();
    void thumbnailUnsafeIdAnswersNothing();
    void thumbnailAnswerDropped_data();
    void thumbnailAnswerDropped();
    void thumbnailAnswersOnTheContextsThread();

    void feedbackSendsFieldsAndImage();
    void feedbackFailures_data();
    void feedbackFailures();

    void validateStatus_data();
    void validateStatus();
    void validateReplies();
};

void tst_Network::thumbnailHitFromDiskWithoutRequest()
{
    TempProfile profile;
    LoopbackServer server;
    ThumbnailOptions options(server);
    // If the cache asked the server after all, it would receive these other bytes and the request
    // count would no longer be 0.
    server.route("/c.jpg", LoopbackServer::Response::ok("fresh", "image/jpeg"));
    const QString folder = profile.cacheFolder() + "/thumbs";
    writeFile(folder + "/" + channelId + ".jpg", picture);
    writeFile(folder + "/" + videoId + ".jpg", videoPicture);

    Common::ThumbnailCache cache(folder);
    QObject context;
    Caught channel, video, noAddress;
    cache.fetch(server.url("/c.jpg").toString(), channelId, &context, catcher(channel));
    cache.fetch(videoId, &context, catcher(video));
    // A kept image answers even when its address is no longer usable.
    cache.fetch(QString(), channelId, &context, catcher(noAddress));
    QVERIFY(arrived(channel) && arrived(video) && arrived(noAddress));
    QCOMPARE(*channel.bytes, picture);
    QCOMPARE(*video.bytes, videoPicture);
    QCOMPARE(*noAddress.bytes, picture);
    QCOMPARE(server.count(), 0);
}

void tst_Network::thumbnailMissDownloadsAndKeeps()
{
    TempProfile profile;
    LoopbackServer server;
    ThumbnailOptions options(server);
    server.route("/img/c.jpg", LoopbackServer::Response::ok(picture, "image/jpeg"));
    server.route("/vi/" + videoId + "/mqdefault.jpg", LoopbackServer::Response::ok(videoPicture, "image/jpeg"));
    // Two folder levels that do not exist yet, so the cache has to create the whole path before it
    // can keep an image.
    const QString folder = profile.cacheFolder() + "/new/folder";
    Common::ThumbnailCache cache(folder);

    // Started off the main thread, answered on the context's.
    QObject context;
    Caught channel;
    // Waiting for the task makes the captured references valid for its whole run. Only the start
    // of the fetch is covered by this; the answer arrives later.
    QtConcurrent::run([&] { cache.fetch(server.url("/img/c.jpg").toString(), channelId, &context, catcher(channel)); })
        .waitForFinished();
    QVERIFY(arrived(channel));
    QCOMPARE(channel.thread, QThread::currentThread());
    QCOMPARE(*channel.bytes, picture);
    QCOMPARE(readFile(folder + "/" + channelId + ".jpg"), picture);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({channelId + ".jpg"})); // no temporary left

    Caught video;
    cache.fetch(videoId, &context, catcher(video));
    QVERIFY(arrived(video));
    QCOMPARE(*video.bytes, videoPicture);
    QCOMPARE(readFile(folder + "/" + videoId + ".jpg"), videoPicture);

    Caught again;
    cache.fetch(server.url("/img/c.jpg").toString(), channelId, &context, catcher(again));
    QVERIFY(arrived(again));
    QCOMPARE(*again.bytes, picture);
    // Three fetches, but two requests: one for the channel image and one for the video. The
    // repeated channel fetch came from the disk.
    QCOMPARE(server.count("/img/c.jpg"), 1);
    QCOMPARE(server.count(), 2);
}

void tst_Network::thumbnailAnswers_data()
{
    using R = LoopbackServer::Response;
    QTest::addColumn<R>("response");
    QTest::addColumn<bool>("image");
    const qint64 cap = Common::ThumbnailCache::sizeCap;
    R unsized = R::ok(padded(picture, cap + 1), "image/jpeg");
    // Without a stated length the excess can be noticed only while the body is being read, so this
    // row takes another path than the one that announces its size.
    unsized.sendLength = false;
    R hang;
    hang.hang = true;
    R empty200 = R::ok({}, "image/jpeg");
    // With 200 ms to a byte, only about 7 bytes are through when the 1500 ms deadline passes,
    // fewer than the 8 of a PNG signature.
    R trickle = R::ok(picture, "image/png");
    trickle.trickle = 200; // each byte well inside the transfer timeout, the whole far past the deadline
    R noType;
    noType.body = picture;

    // The cap itself is still allowed; the rows further down show one byte more being refused.
    QTest::newRow("exactly the cap") << R::ok(padded(picture, cap), "image/jpeg") << true;
    QTest::newRow("no content type") << noType << true;
    QTest::newRow("redirect on loopback") << R::redirect("/img/real.jpg") << true;
    QTest::newRow("404") << R::error(404) << false;
    // The lambda is called on the spot to change one field of a response inside the row. The body
    // is a valid picture, so the status alone has to cause the refusal.
    QTest::newRow("500 with an image body") << [] { R r = R::ok(picture, "image/jpeg"); r.status = 500; return r; }() << false;
    QTest::newRow("204") << [] { R r; r.status = 204; return r; }() << false;
    QTest::newRow("empty 200") << empty200 << false;
    QTest::newRow("over the cap, with length") << R::ok(padded(picture, cap + 1), "image/jpeg") << false;
    QTest::newRow("over the cap, no length") << unsized << false;
    QTest::newRow("not an image") << R::ok("<html>error</html>", "text/html") << false;
    // Together with the row without a content type, this shows that the bytes decide and not the
    // label.
    QTest::newRow("labelled an image, not one") << R::ok("<html>error</html>", "image/jpeg") << false;
    QTest::newRow("no content type, not an image") << [] { R r; r.body = QByteArray(3000, 'j'); return r; }() << false;
    // Half a PNG still starts with a correct signature, so looking at the first bytes is not
    // enough and the picture has to be decoded.
    QTest::newRow("cut short") << R::ok(picture.left(picture.size() / 2), "image/png") << false;
    // The address belongs to a range reserved for documentation. Allowing plain http covers
    // loopback only, and a redirect must not widen that.
    QTest::newRow("redirect to a plain http host") << R::redirect("http://192.0.2.1/x.jpg") << false;
    QTest::newRow("redirect to another scheme") << R::redirect("ftp://127.0.0.1/x.jpg") << false;
    QTest::newRow("no answer (timeout)") << hang << false;
    QTest::newRow("trickled past the deadline") << trickle << false;
}

void tst_Network::thumbnailAnswers()
{
    QFETCH(LoopbackServer::Response, response);
    QFETCH(bool, image);
    TempProfile profile;
    LoopbackServer server;
    // Short limits, 700 ms for a stalled transfer and 1500 ms for the whole, let the hanging and
    // trickling rows end well within the 10 seconds that arrived waits.
    ThumbnailOptions options(server, 700, 1500);
    server.route("/img/c.jpg", response);
    server.route("/img/real.jpg", LoopbackServer::Response::ok(picture, "image/jpeg"));
    const QString folder = profile.cacheFolder() + "/channels";
    Common::ThumbnailCache cache(folder);

    QObject context;
    Caught caught;
    cache.fetch(server.url("/img/c.jpg").toString(), channelId, &context, catcher(caught));
    QVERIFY(arrived(caught));
    // Counts the first address alone, so the row that follows a redirect also gives 1. A refused
    // answer must not be tried again.
    QCOMPARE(server.count("/img/c.jpg"), 1);
    const QByteArray bytes = *caught.bytes;
    const QString kept = folder + "/" + channelId + ".jpg";
    if (image) {
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(readFile(kept), bytes);
    } else {
        QCOMPARE(bytes, QByteArray());
        QVERIFY(!QFileInfo::exists(kept));
        // The folder has to be empty, not merely lack the final file, so a partly written
        // temporary would fail here too.
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

void tst_Network::thumbnailKeptFileThatIsNoImage_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("address"); // "<base>" stands for the loopback server
    QTest::addColumn<bool>("fetched"); // fetched again and kept, or only dropped
    QTest::newRow("not an image, fetched again") << QByteArray("<html>error</html>") << "<base>/img/c.jpg" << true;
    // Cut from the blue picture while the server holds the red one, so the comparison shows that
    // the new answer replaced the kept one.
    QTest::newRow("cut short, fetched again") << videoPicture.left(videoPicture.size() / 2) << "<base>/img/c.jpg" << true;
    QTest::newRow("not an image, address refused") << QByteArray("<html>error</html>") << "ftp://127.0.0.1/c.jpg" << false;
}

void tst_Network::thumbnailKeptFileThatIsNoImage()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    TempProfile profile;
    LoopbackServer server;
    ThumbnailOptions options(server);
    server.route("/img/c.jpg", LoopbackServer::Response::ok(picture, "image/png"));
    const QString folder = profile.cacheFolder() + "/channels";
    const QString file = folder + "/" + channelId + ".jpg";
    writeFile(file, kept);

    QObject context;
    Caught caught;
    // The cache is a temporary that is gone at the end of this statement, so a running fetch must
    // not depend on the object that started it.
    Common::ThumbnailCache(folder).fetch(address.replace("<base>", server.base()), channelId, &context, catcher(caught));
    QVERIFY(arrived(caught));
    QCOMPARE(*caught.bytes, fetched ? picture : QByteArray());
    QCOMPARE(server.count(), fetched ? 1 : 0);
    QCOMPARE(readFile(file), fetched ? picture : QByteArray());
    // readFile gives empty bytes for a missing file as well as for an empty one. This line settles
    // that a bad file was deleted and not just emptied.
    QCOMPARE(QFileInfo::exists(file), fetched);
}

void tst_Network::thumbnailRefusedAddressMakesNoRequest_data()
{
    QTest::addColumn<QString>("address"); // "<base>" stands for the loopback server
    QTest::addColumn<bool>("loopbackHttp");
    // The same address is fetched without trouble in other tests; here only the switched-off
    // option makes the difference.
    QTest::newRow("loopback http, not allowed") << "<base>/img/c.jpg" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/c.jpg" << true;
    QTest::newRow("file") << "file:///etc/hostname" << true;
    QTest::newRow("data") << "data:image/jpeg;base64,/9j/" << true;
    QTest::newRow("plain http elsewhere") << "http://192.0.2.1/c.jpg" << true;
    QTest::newRow("https without host") << "https:///c.jpg" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("not an address") << "thumbnail" << true;
}

void tst_Network::thumbnailRefusedAddressMakesNoRequest()
{
    QFETCH(QString, address);
    QFETCH(bool, loopbackHttp);
    TempProfile profile;
    LoopbackServer server;
    ThumbnailOptions options(server);
    // Changes one field of the options already in force, so the loopback videoBase stays. The
    // ThumbnailOptions object still restores what was set before the test.
    auto o = Common::ThumbnailCache::options();
    o.loopbackHttp = loopbackHttp;
    Common::ThumbnailCache::setOptions(o);
    server.route("/img/c.jpg", LoopbackServer::Response::ok(picture, "image/jpeg"));
    const QString folder = profile.cacheFolder() + "/channels";

    QObject context;
    Caught caught;
    Common::ThumbnailCache(folder).fetch(address.replace("<base>", server.base()), channelId, &context, catcher(caught));
    QVERIFY(arrived(caught, 3000));
    QCOMPARE(*caught.bytes, QByteArray());
    // Gives a request that was started anyway the time to reach the server before it is counted.
    QTest::qWait(50);
    QCOMPARE(server.count(), 0);
    // The folder is made only when there is something to keep, so a refused address leaves no
    // trace on the disk.
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_Network::thumbnailUnsafeIdAnswersNothing_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << "";
    QTest::newRow("parent") << "..";
    QTest::newRow("escape") << "../../evil";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("dot") << "evil.png";
    QTest::newRow("space") << "a b";
}

void tst_Network::thumbnailUnsafeIdAnswersNothing()
{
    QFETCH(QString, id);
    TempProfile profile;
    LoopbackServer server;
    ThumbnailOptions options(server);
    // Answers any path with a valid picture, so an id that slipped through would produce bytes and
    // a file instead of failing by chance.
    server.setFallback([](const LoopbackServer::Request&) { return LoopbackServer::Response::ok(picture, "image/jpeg"); });
    // Deep enough that an escaping id stays within the profile: ../../evil from a/b/c would end as
    // a/evil.jpg, where the search below finds it.
    const QString folder = profile.cacheFolder() + "/a/b/c";
    Common::ThumbnailCache cache(folder);

    QObject context;
    Caught channel, video;
    cache.fetch(server.url("/img/c.jpg").toString(), id, &context, catcher(channel));
    cache.fetch(id, &context, catcher(video));
    // Even an answer known at once comes through the event loop, after the caller has its handle.
    QVERIFY(!channel.bytes && !video.bytes);
    QVERIFY(arrived(channel) && arrived(video));
    QCOMPARE(*channel.bytes, QByteArray());
    QCOMPARE(*video.bytes, QByteArray());
    QTest::qWait(50);
    QCOMPARE(server.count(), 0);
    QDirIterator files(profile.root(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QVERIFY2(!file.endsWith(".jpg"), qPrintable(file));
    }
}

void tst_Network::thumbnailAnswerDropped_data()
{
    QTest::addColumn<bool>("kept"); // a kept image answers at once; otherwise it comes late
    QTest::addColumn<bool>("cancel"); // cancel the fetch, or destroy its context
    QTest::newRow("kept, cancelled") << true << true;
    QTest::newRow("kept, context destroyed") << true << false;
    QTest::newRow("downloading, cancelled") << false << true;
    QTest::newRow("downloading, context destroyed") << false << false;
}

void tst_Network::thumbnailAnswerDropped()
{
    QFETCH(bool, kept);
    QFETCH(bool, cancel);
    TempProfile profile;
    LoopbackServer server;
    ThumbnailOptions options(server);
    LoopbackServer::Response late = LoopbackServer::Response::ok(picture, "image/jpeg");
    // Leaves time to cancel or destroy the context while the download is still under way.
    late.delay = 300;
    server.route("/img/c.jpg", late);
    const QString folder = profile.cacheFolder() + "/channels";
    if (kept)
        writeFile(folder + "/" + channelId + ".jpg", picture);
    Common::ThumbnailCache cache(folder);
    const QString address = server.url("/img/c.jpg").toString();

    auto context = std::make_unique<QObject>();
    Caught dropped, other;
    const Common::ThumbnailFetch fetch = cache.fetch(address, channelId, context.get(), catcher(dropped));
    QObject otherContext;
    // A second fetch of the same image, with a context of its own. Giving up the first must not
    // take the answer away from this one.
    cache.fetch(address, channelId, &otherContext, catcher(other));
    if (cancel)
        fetch.cancel();
    else
        context.reset();
    QVERIFY(arrived(other));
    QCOMPARE(*other.bytes, picture);
    // The dropped answer needs the chance to come by mistake. When downloading, 500 ms is longer
    // than the server's delay of 300 ms; a kept image needs far less.
    QTest::qWait(kept ? 50 : 500);
    // Dropped means not called at all: an empty answer would give the optional a value and fail
    // here.
    QVERIFY(!dropped.bytes);
}

void tst_Network::thumbnailAnswersOnTheContextsThread()
{
    TempProfile profile;
    const QString folder = profile.cacheFolder() + "/channels";
    writeFile(folder + "/" + channelId + ".jpg", picture);
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    // Written on the worker thread while the main thread polls it, so it has to be atomic.
    std::atomic<QThread*> answeredOn = nullptr;
    // Names under .invalid never resolve, so the answer can come only from the kept file.
    Common::ThumbnailCache(folder).fetch("https://thumbnails.invalid/c.jpg", channelId, &context,
                                         [&](const QByteArray&) { answeredOn = QThread::currentThread(); });
    QVERIFY(QTest::qWaitFor([&] { return answeredOn.load() != nullptr; }, 10000));
    QCOMPARE(answeredOn.load(), &worker);
    // The worker has to be stopped before its QThread is destroyed and before context, which lives
    // on it, is destroyed from this thread.
    worker.quit();
    worker.wait();
}

void tst_Network::feedbackSendsFieldsAndImage()
{
    TempProfile profile;
    LoopbackServer server;
    server.route("/api/feedback", LoopbackServer::Response::json("{}"));
    // Links::feedback() builds its address from this stored base, so it must be set before the
    // link is asked for.
    Common::Store::setValue(Common::Links::baseAddressKey, server.base());
    // The zeros in the middle and the text at the end show up any step that treats the image as a
    // C string: 8, 100000 and 3 bytes have to arrive as 100011.
    const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100000, '\0') + "end";
    Common::Attachment attachment{"8D3C-ID", QUrl::fromLocalFile("/tmp/shot.png"),
                                  "shot \"1\".png\r\nX-Injected: yes", "image/png", image};
    const QMap<QString, QString> fields = {
        {"sender", ""}, {"subject", "Hi \"there\""}, {"message", QString::fromUtf8("line 1\r\nline 2 \u00fc")},
        {"system", "Linux x86_64, 8 cores"}};

    const auto sent = Common::Feedback().send(QUrl(Common::Links::feedback()), fields, attachment);
    QVERIFY(finished(sent));
    QCOMPARE(failureOf(sent), QString());
    QCOMPARE(server.count("/api/feedback"), 1);
    const LoopbackServer::Request& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QVERIFY(request.header("content-type").startsWith("multipart/form-data"));
    // The file name holds a line break followed by a header. Written out as it is, it would add a
    // header line to the form part.
    QVERIFY(!request.body.contains("\r\nX-Injected"));

    const auto parts = LoopbackServer::formParts(request);
    // Four fields and the image, with the image last. The empty sender is sent as an empty field
    // and not left out, as the comparison with fields shows.
    QCOMPARE(parts.size(), 5);
    QMap<QString, QString> received;
    for (const auto& part : parts)
        if (part.filename.isEmpty())
            received.insert(QString::fromUtf8(part.name), QString::fromUtf8(part.data));
    QCOMPARE(received, fields);
    const auto file = parts.last();
    QCOMPARE(file.name, QByteArray("image"));
    // Quotes would end the name within its header, so they arrive as underscores. Only the
    // beginning is compared, which leaves open what becomes of the line break.
    QVERIFY(file.filename.startsWith("shot _1_.png"));
    QCOMPARE(file.contentType, QByteArray("image/png"));
    QCOMPARE(file.data, image);

    const auto bare = Common::Feedback().send(QUrl(Common::Links::feedback()), fields, std::nullopt);
    QVERIFY(finished(bare));
    QCOMPARE(failureOf(bare), QString());
    QCOMPARE(LoopbackServer::formParts(server.requests().last()).size(), 4);
}

void tst_Network::feedbackFailures_data()
{
    QTest::addColumn<QString>("address"); // "<base>" stands for the loopback server
    QTest::addColumn<int>("requests");
    QTest::newRow("server error") << "<base>/api/fail" << 1;
    QTest::newRow("not found") << "<base>/api/missing" << 1;
    // The redirect leads to a route that would accept the form. One request in total therefore
    // means that the client stopped at the redirect.
    QTest::newRow("redirect is not followed") << "<base>/api/moved" << 1;
    QTest::newRow("plain http elsewhere") << "http://192.0.2.1/api/feedback" << 0;
    QTest::newRow("other scheme") << "ftp://127.0.0.1/api/feedback" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("trickled past the deadline") << "<base>/api/slow" << 1;
    // The port is picked while the table is filled. The server under test never sees this request,
    // hence 0.
    QTest::newRow("nobody listening") << QString("http://127.0.0.1:%1/api/feedback").arg(closedPort()) << 0;
}

void tst_Network::feedbackFailures()
{
    QFETCH(QString, address);
    QFETCH(int, requests);
    TempProfile profile;
    LoopbackServer server;
    server.route("/api/fail", LoopbackServer::Response::error(500, "down"));
    server.route("/api/moved", LoopbackServer::Response::redirect("/api/feedback", 307));
    server.route("/api/feedback", LoopbackServer::Response::json("{}"));
    // 202 bytes at 100 ms each would take some 20 seconds. The deadline of 1 second set below must
    // end it, or finished would give up after 10.
    LoopbackServer::Response trickle = LoopbackServer::Response::json(QByteArray(200, ' ') + "{}");
    trickle.trickle = 100;
    server.route("/api/slow", trickle);

    Common::Feedback feedback;
    feedback.deadlineMs = 1000;
    const auto sent = feedback.send(QUrl(address.replace("<base>", server.base())), {{"message", "hello"}}, std::nullopt);
    QVERIFY(finished(sent));
    QVERIFY(!failureOf(sent).isEmpty());
    // Callers are to see a Common::Exception, so a failure of another kind does not count as
    // handled.
    QVERIFY(failureOf(sent) != "<not a Common::Exception>");
    QTest::qWait(50);
    QCOMPARE(server.count(), requests);
}

void tst_Network::validateStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("accepted");
    for (int s : {200, 201, 204, 299})
        QTest::addRow("%d", s) << s << true;
    // 0 is what a missing status turns into when read as a number, so it must be refused like an
    // error. The rows next to 200 and 299 mark the edges of the accepted range.
    for (int s : {0, 100, 199, 300, 304, 400, 404, 429, 500, 503})
        QTest::addRow("%d", s) << s << false;
}

void tst_Network::validateStatus()
{
    QFETCH(int, status);
    QFETCH(bool, accepted);
    // An accepted status needs no comparison, since an exception leaving validate would fail the
    // test.
    if (accepted)
        Common::validate(status, "{}");
    else
        QVERIFY_THROWS_EXCEPTION(Common::Exception, Common::validate(status, "{}"));
}

void tst_Network::validateReplies()
{
    TempProfile profile;
    LoopbackServer server;
    server.route("/version.json", LoopbackServer::Response::json(R"({"version":"1.2.3"})"));
    // The body is as well formed as that of the good reply, so the refusal has to come from the
    // status.
    server.route("/gone", LoopbackServer::Response::error(404, R"({"version":"9.9.9"})"));
    QNetworkAccessManager manager;

    auto get = [&](const QUrl& url) {
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        // Moves the reply from the manager to the test object. The loop at the end deletes the
        // replies; after an early return the test object does.
        reply->setParent(this);
        // QVERIFY returns without a value, so it cannot be used in a lambda that returns the
        // reply. A timeout is only logged here, and the checks on the reply follow.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            qWarning("no answer from %s", qPrintable(url.toString()));
        return reply;
    };
    QNetworkReply* good = get(server.url("/version.json"));
    Common::validate(*good, good->readAll());

    QNetworkReply* missing = get(server.url("/gone"));
    // Caught by hand because the message matters too: it has to name the status.
    try {
        Common::validate(*missing, missing->readAll());
        QFAIL("a 404 was accepted");
    } catch (const Common::Exception& e) {
        QVERIFY2(e.message().contains("404"), qPrintable(e.message()));
    }

    // No server answers, so there is no HTTP status at all and the network error itself has to
    // lead to the exception.
    QNetworkReply* refused = get(QUrl(QString("http://127.0.0.1:%1/").arg(closedPort())));
    QVERIFY_THROWS_EXCEPTION(Common::Exception, Common::validate(*refused, refused->readAll()));
    for (auto* reply : {good, missing, refused})
        delete reply;
}

QTEST_GUILESS_MAIN(tst_Network)
#include "tst_Network.moc"
