// The update window and the release download, against a loopback https site.

#include "core/CoreFixture.h"
#include "core/Windows.h"
#include "extras/DownloadController.h"
#include "extras/DownloadManager.h"
#include "extras/DownloadWindow.h"
#include "extras/UpdateChecker.h"
#include "extras/UpdateController.h"
#include "extras/UpdateWindow.h"
#include "shared/Settings.h"
#include "support/HttpsFront.h"
#include "support/LoopbackServer.h"
#include "toolkit/NSLabel.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

#include <common/Container.h>
#include <common/Links.h>
#include <common/Store.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using namespace quenlark;

namespace {

// Each call must reach the same object: openUpdateWindow() stores a window through one call, and
// the tests read updateWindow and downloadWindow back through others.
Windows& registry()
{
    return Common::Container::resolve<Windows>();
}

struct Site {
    // Declared before front, which is built from it, and so destroyed after it.
    LoopbackServer server;
    HttpsFront front{server};
    // From here on the addresses made from the stored base lead to the loopback front, so a Site
    // has to exist before the window or download that is under test.
    Site() { Common::Store::setValue(Common::Links::baseAddressKey, front.base()); }
    void release(const LoopbackServer::Response& response) { server.route(QStringLiteral("/download/Quenlark.tar.gz"), response); }
    // A check that reads this document, so that the download knows its checksum.
    void publish(const QByteArray& document)
    {
        // Replaces what the next check reads; the document is passed through as given, with or
        // without a checksum.
        server.route(QStringLiteral("/version.json"), LoopbackServer::Response::json(document));
        // Set from the callback by reference. The wait below keeps this variable alive until the
        // check has answered, and a timeout ends the process, since a failed QVERIFY would only
        // return from this helper and let the test go on.
        bool done = false;
        UpdateChecker().check(true, [&](const UpdateChecker::Result&) { done = true; });
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            qFatal("the check did not finish");
    }
};

// Opens the window by hand in the state the tests need: loaded by name, given its identifier and
// delegate, registered, and shown last. The returned pointer keeps the controller alive after the
// registry has dropped its own, so a click that closes the window leaves the test with a valid
// object.
std::shared_ptr<UpdateWindow> openUpdateWindow()
{
    auto controller = std::dynamic_pointer_cast<UpdateWindow>(registry().loadWindow(QStringLiteral("Update")));
    controller->window()->setIdentifier(QStringLiteral("Update"));
    controller->window()->setDelegate(&registry());
    // Registered before it is shown; the tests take an empty updateWindow as the sign that the
    // window was closed.
    registry().updateWindow = controller;
    controller->showWindow();
    return controller;
}

UpdateController* updateController(const std::shared_ptr<UpdateWindow>& window)
{
    // Null if the window holds another kind of controller; callers use the result unchecked.
    return dynamic_cast<UpdateController*>(window->contentViewController());
}

// Null both when no download window is registered and when its content is another kind of
// controller.
DownloadController* downloadController()
{
    auto& w = registry();
    return w.downloadWindow ? dynamic_cast<DownloadController*>(w.downloadWindow->contentViewController()) : nullptr;
}

QString downloads()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Every entry of the Downloads folder, hidden and temporary ones included.
QStringList downloadedFiles()
{
    // A folder that does not exist gives an empty list, the same as an empty folder. Names come
    // sorted, QDir's default, so the comparisons with fixed lists do not depend on the file
    // system's order.
    return QDir(downloads()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// 3000 equal bytes and 14 different ones, 3014 in all, so that a file cut short cannot compare
// equal.
const QByteArray release = QByteArray(3000, 'r') + "end of release";

QString sha256(const QByteArray& data)
{
    // toHex() writes lower-case digits; the upper-case row in download_data() relies on that.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a check's result outlasts the test
// that made it. A test that calls publish() must therefore stay below
// updateWindowBeforeAnyCheck().
class tst_UpdateWindows : public QObject {
    Q_OBJECT

private slots:
    // Runs once ahead of the tests, because each Site answers over https with a test certificate.
    void initTestCase() { HttpsFront::trustTestCertificate(); }

    // First: no check has run in this process yet.
    void updateWindowBeforeAnyCheck()
    {
        Launch launch;
        Site site;
        auto window = openUpdateWindow();
        UpdateController* update = updateController(window);
        QCOMPARE(window->window()->size(), QSize(640, 420));
        QCOMPARE(update->titleLabel->text(), QStringLiteral("A new version of Quenlark is available!"));
        QCOMPARE(update->messageLabel->text(),
                 QStringLiteral("Quenlark unknown version is now available - you have unknown version Would you like to download it now?"));
        QCOMPARE(update->releaseLabel->text(), QStringLiteral("Release Notes:"));
        QCOMPARE(update->skipButton->text(), QStringLiteral("Skip This Version"));
        QCOMPARE(update->laterButton->text(), QStringLiteral("Remind Me Later"));
        QCOMPARE(update->installButton->text(), QStringLiteral("Install Update"));
        QVERIFY(!update->iconView->pixmap().isNull());
        // The requested address is set as soon as loading is asked for, so this needs no route for
        // the page and no finished load.
        QCOMPARE(update->webView->page()->requestedUrl(), QUrl(Common::Links::changelog()));

        // Skipping before a check skips the text the window showed.
        update->skipButton->click();
        QCOMPARE(updateSkip.wrappedValue(), QStringLiteral("unknown version"));
        QVERIFY(!registry().updateWindow);
    }

    void updateWindowNamesTheVersions()
    {
        Launch launch;
        Site site;
        // Published before the window opens, as the label is read straight after opening, without
        // waiting.
        site.publish("{\"version\":\"98.7.6\"}");
        auto window = openUpdateWindow();
        // The installed version comes from the same cached value the application uses, so the test
        // holds for whatever version is built.
        QCOMPARE(updateController(window)->messageLabel->text(),
                 QStringLiteral("Quenlark 98.7.6 is now available - you have %1 Would you like to download it now?").arg(cachedCurrentVersion()));
        updateController(window)->skipButton->click();
        QCOMPARE(updateSkip.wrappedValue(), QStringLiteral("98.7.6"));
    }

    void laterClosesAndStoresNothing()
    {
        Launch launch;
        Site site;
        auto window = openUpdateWindow();
        updateController(window)->laterButton->click();
        QVERIFY(!registry().updateWindow);
        // Looks for the key and not for a value, so that storing an empty text would fail here
        // too.
        QVERIFY(!Common::Store::isStored(updateSkip.key()));
        QVERIFY(!registry().downloadWindow);
    }

    void installOpensTheDownload()
    {
        Launch launch;
        Site site;
        site.release(LoopbackServer::Response::ok(release));
        auto window = openUpdateWindow();
        updateController(window)->installButton->click();
        QVERIFY(!registry().updateWindow);
        QVERIFY(registry().downloadWindow);
        QCOMPARE(registry().downloadWindow->window()->size(), QSize(330, 100));
        QCOMPARE(downloadController()->titleLabel->text(), QStringLiteral("Downloading Quenlark Update"));
        // The whole folder is compared, so this passes only once the file has its final name and
        // no temporary file is left beside it.
        QTRY_COMPARE_WITH_TIMEOUT(downloadedFiles(), QStringList{"Quenlark.tar.gz"}, 20000);
    }

    void download_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sendLength");
        QTest::addColumn<QString>("checksum"); // published in the version document; empty: none
        QTest::addColumn<QString>("error");    // empty: the file is saved
        QTest::newRow("200 with a length") << 200 << true << "" << "";
        QTest::newRow("200 without a length") << 200 << false << "" << "";
        QTest::newRow("matching checksum") << 200 << true << sha256(release) << "";
        // A well-formed digest of other data, so the row fails on the comparison and not on the
        // format.
        QTest::newRow("checksum mismatch") << 200 << true << sha256("something else")
                                           << "The downloaded file does not match the published checksum.";
        // The right digest in the wrong case: the comparison is exact, and lower case is what
        // matches.
        QTest::newRow("upper-case checksum") << 200 << true << sha256(release).toUpper()
                                             << "The downloaded file does not match the published checksum.";
        QTest::newRow("404") << 404 << true << "" << "HTTP Error 404: Not Found";
        QTest::newRow("500") << 500 << true << "" << "HTTP Error 500: Internal Server Error";
        // 204 is a success status in HTTP, yet it counts as an error here, as it brings no file.
        QTest::newRow("204") << 204 << true << "" << "HTTP Error 204: No Content";
    }
    void download()
    {
        QFETCH(int, status);
        QFETCH(bool, sendLength);
        QFETCH(QString, checksum);
        QFETCH(QString, error);
        Launch launch;
        Site site;
        // An empty checksum leaves the sha256 key out of the document altogether; the rows without
        // one expect the file to be saved unchecked.
        site.publish(checksum.isEmpty() ? QByteArray("{\"version\":\"1.0.0\"}")
                                        : "{\"version\":\"1.0.0\",\"sha256\":\"" + checksum.toLatin1() + "\"}");
        LoopbackServer::Response response = LoopbackServer::Response::ok(release);
        response.status = status;
        response.sendLength = sendLength;
        site.release(response);
        registry().showDownload();
        DownloadController* download = downloadController();
        QVERIFY(download);
        // What the bar showed after each report; the transfer reports only from the event loop.
        bool busy = false;
        // The window's own callback is copied and called first in the wrapper, so the maximum read
        // afterwards is the one that callback has just set. Without that call the bar would never
        // move.
        const auto shown = download->downloadManager->onProgress;
        download->downloadManager->onProgress = [&, shown](float share) {
            shown(share);
            // A maximum of 0 is Qt's busy bar. The flag stays set once seen, because the bar is
            // back at 100 when the transfer ends.
            busy = busy || download->progressIndicator->maximum() == 0;
        };
        QVERIFY(QTest::qWaitFor([&] { return !download->downloadManager->isRunning(); }, 30000));
        // Holds for success and failure alike: a bar that was busy must not stay so.
        QCOMPARE(download->progressIndicator->maximum(), 100);
        if (error.isEmpty()) {
            QCOMPARE(downloadedFiles(), QStringList{"Quenlark.tar.gz"});
            QFile file(QDir(downloads()).filePath(QStringLiteral("Quenlark.tar.gz")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), release);
            // The saved file carries no execute permission for owner, group or others.
            QVERIFY(!(file.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
            QCOMPARE(download->progressIndicator->value(), 100);
            QVERIFY(download->statusLabel->text().endsWith(QDir::toNativeSeparators(file.fileName())));
        } else {
            // A failed transfer leaves nothing behind, not even a partial or hidden file.
            QCOMPARE(downloadedFiles(), QStringList());
            QCOMPARE(download->statusLabel->text(), error);
            QCOMPARE(download->titleLabel->text(), QStringLiteral("Quenlark Update Not Downloaded"));
        }
        // An unknown length shows a busy bar while the bytes come.
        QCOMPARE(busy, !sendLength);
    }

    void closingStopsTheDownload()
    {
        Launch launch;
        Site site;
        LoopbackServer::Response response = LoopbackServer::Response::ok(release);
        response.hang = true;
        site.release(response);
        registry().showDownload();
        // A QPointer turns null when its object is deleted, which is how the test sees the manager
        // go.
        QPointer<DownloadManager> manager = downloadController()->downloadManager;
        // Waits until the request has reached the server, so that closing interrupts a transfer
        // that has really begun.
        QTRY_COMPARE(site.server.count(QStringLiteral("/download/Quenlark.tar.gz")), 1);
        registry().downloadWindow->window()->close();
        QVERIFY(!registry().downloadWindow);
        QTRY_VERIFY(!manager);
        // Gives a late write time to show up before the folder is checked.
        QTest::qWait(200);
        QCOMPARE(downloadedFiles(), QStringList());
    }

    void existingFileIsKept()
    {
        Launch launch;
        Site site;
        site.release(LoopbackServer::Response::ok(release));
        // The folder may not exist yet; mkpath() also succeeds when it does.
        QVERIFY(QDir().mkpath(downloads()));
        QFile old(QDir(downloads()).filePath(QStringLiteral("Quenlark.tar.gz")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("mine");
        old.close();
        registry().showDownload();
        // The new file gets -1 before the whole .tar.gz ending. It is listed first because a
        // hyphen sorts before a dot.
        QTRY_COMPARE_WITH_TIMEOUT(downloadedFiles(), (QStringList{"Quenlark-1.tar.gz", "Quenlark.tar.gz"}), 20000);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("mine"));
    }

    void refusesPlainHttp()
    {
        Launch launch;
        LoopbackServer server;
        server.route(QStringLiteral("/download/Quenlark.tar.gz"), LoopbackServer::Response::ok(release));
        // The bare server's address, with no https front before it.
        Common::Store::setValue(Common::Links::baseAddressKey, server.base());
        registry().showDownload();
        QTRY_COMPARE(downloadController()->statusLabel->text(), QStringLiteral("The download address is not an https address."));
        // Refused before any connection: the server has counted no request at all, although it has
        // a route for the file.
        QCOMPARE(server.count(), 0);
        QCOMPARE(downloadedFiles(), QStringList());
    }

    void sanitizedName_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "https://h/download/Quenlark.tar.gz" << "Quenlark.tar.gz";
        // With nothing after the last slash a fixed name is used.
        QTest::newRow("no file name") << "https://h/download/" << "Quenlark-update";
        QTest::newRow("hidden file") << "https://h/a/.bashrc" << "bashrc";
        // The name is decoded first, to "my file;rm -rf ~.zip". Then each space, the semicolon and
        // the tilde become an underscore, so the space and tilde before .zip give two; the inner
        // hyphen stays.
        QTest::newRow("shell characters") << "https://h/a/my%20file;rm%20-rf%20~.zip" << "my_file_rm_-rf__.zip";
        // Decoding gives "../../evil", and only the part after the last slash is kept, so an
        // encoded slash cannot lead out of the folder.
        QTest::newRow("encoded slashes") << "https://h/a/..%2F..%2Fevil" << "evil";
        // Dropped like the leading dot above, so that the name cannot be read as a command-line
        // option.
        QTest::newRow("leading dash") << "https://h/a/-rf" << "rf";
        // One underscore for the one character, not for each of its two UTF-8 bytes.
        QTest::newRow("non-ASCII") << QString::fromUtf8("https://h/a/\u00fcber.tar.gz") << "_ber.tar.gz";
    }
    void sanitizedName()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(DownloadManager::sanitizedName(QUrl(address)), name);
    }
};

// Supplies main() with an application object. The include below is needed because a class with
// Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_UpdateWindows)
#include "tst_UpdateWindows.moc"
