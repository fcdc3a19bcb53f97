/*
 * Drives the feedback form from the outside and checks what it sends, shows and logs. A fresh
 * profile and loopback server surround each case; Form points the stored base address at that
 * server and opens the window, and Panels answers the dialogs that would otherwise wait for a
 * user. Routes are set before a send starts, and results are awaited with the event loop running,
 * because sending goes on after the click returns. The system line is tested separately, against a
 * directory tree that plays the part of the root.
 */
#include <QtTest>

#include "extras/FeedbackController.h"
#include "extras/FeedbackWindow.h"
#include "extras/System.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/AppearanceChangeable.h"
#include "toolkit/Colors.h"
#include "toolkit/Dialogs.h"
#include "toolkit/NSLabel.h"
#include "toolkit/WindowFactory.h"

#include <common/Links.h>
#include <common/Report.h>
#include <common/Store.h>

#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace quenlark;

namespace {

// Paths under the fake root and their contents.
using Files = QHash<QString, QByteArray>;

// Creates the parent directories first, since the fake root starts out empty. A failed QVERIFY
// here leaves just this helper: the test is marked as failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The open form of a fresh feedback window, sending to the loopback server.
struct Form {
    // Holds the window for the length of the test. The controller below is a plain pointer reached
    // through it, so it must not be used once window has been reset.
    std::shared_ptr<WindowController> window;
    FeedbackController* controller = nullptr;

    explicit Form(const LoopbackServer& server)
    {
        // The address is stored before the window exists, so nothing the form does can go to
        // another server.
        Common::Store::setValue(Common::Links::baseAddressKey, server.base());
        FeedbackWindow::registerStoryboard();
        window = WindowFactory::instantiate(QStringLiteral("FeedbackWindow"), QStringLiteral("FeedbackWindow"));
        window->showWindow();
        controller = qobject_cast<FeedbackController*>(window->contentViewController());
    }
    // A controller without a window counts as closed, just like a hidden window.
    bool isOpen() const { return window->window() && window->window()->isVisible(); }
};

// Answers the next open panels with the path and keeps the alerts' texts.
struct Panels {
    // Set it before the click that opens the file panel, because the presenter reads it when the
    // dialog comes up.
    QString path;
    QStringList alerts;
    // The presenter captures this, so the object has to stay where it was built and mustn't be
    // copied. Create it before the step that raises a dialog.
    Panels()
    {
        Dialogs::setPresenter([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                // The main text comes first and the informative text after a newline, so tests can
                // check the opening words with startsWith and the details with contains.
                alerts.append(box->text() + QLatin1Char('\n') + box->informativeText());
                box->done(0);
            } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(path);
                // QFileDialog declares done() as protected, while in QDialog it is public. The
                // call goes through the base class and still reaches the override, as done() is
                // virtual.
                static_cast<QDialog*>(files)->done(QDialog::Accepted);
            }
        });
    }
    // Takes the presenter back, since its captured this would dangle after the object is gone.
    ~Panels() { Dialogs::setPresenter({}); }
};

} // namespace

class tst_Feedback : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again for each data row, so request counts start at zero
    // and settings from one row don't reach the next.
    void init()
    {
        _profile = std::make_unique<TempProfile>();
        _server = std::make_unique<LoopbackServer>();
    }
    // Runs after failed tests too, and takes things down in the reverse order of init().
    void cleanup()
    {
        _server.reset();
        _profile.reset();
    }

    // The model from a fake root: DMI first, then the device tree; nothing from the machine's id.
    void systemLine_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QString>("os");
        const QByteArray osRelease = "NAME=\"Test OS\"\nPRETTY_NAME=\"Test OS 12 (quiet)\"\nID=test\n";
        const QString dmi = "sys/devices/virtual/dmi/id/";
        // The product_uuid file is there to tempt the collector: its value must not turn up in the
        // line.
        QTest::newRow("dmi") << Files{{dmi + "product_name", "ThinkPad X1\n"},
                                                           {dmi + "product_uuid", "4C4C4544-0042-3510-8053-B4C04F395A31\n"},
                                                           {"etc/os-release", osRelease}}
                             << "ThinkPad X1" << "Test OS 12 (quiet)";
        // The DMI name is a filler text and must be passed over for the device tree. That model
        // string ends in a NUL byte, hence the explicit length of 23 for 22 characters; the NUL
        // must not reach the line. The OS name comes from usr/lib, as etc/os-release is absent,
        // and is in single quotes.
        QTest::newRow("device tree") << Files{{dmi + "product_name", "To Be Filled By O.E.M.\n"},
                                                                   {"proc/device-tree/model", QByteArray("Raspberry Pi 4 Model B\0", 23)},
                                                                   {"usr/lib/os-release", "PRETTY_NAME='Lib OS'\n"}}
                                     << "Raspberry Pi 4 Model B" << "Lib OS";
        QTest::newRow("nothing") << Files{} << "unknown" << "unknown";
    }
    void systemLine()
    {
        QFETCH(Files, files);
        QFETCH(QString, hardware);
        QFETCH(QString, os);
        QTemporaryDir root;
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(root.filePath(it.key()), it.value());
        const SystemInfo info = System::collectSystemInfo(root.path());
        // Processor count and memory must be positive even in the "nothing" row, where the root is
        // an empty directory, so they can't depend on files under it.
        QVERIFY(info.processorCount > 0);
        QVERIFY(info.memory > 0);
        QCOMPARE(info.id, QStringLiteral("unknown"));
        const QString line = info.description();
        // Hardware and OS are free text and may hold spaces or brackets, so they are captured
        // whole and compared separately. The architecture has to be a single word.
        const QRegularExpression shape(
            QStringLiteral("^Platform: Linux \\| Architecture: [^ |]+ \\| Hardware: (.*) \\| Processor Count: \\d+ "
                           "\\| Memory: \\d+ \\| OS: (.*)$"));
        const auto match = shape.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QCOMPARE(match.captured(1), hardware);
        QCOMPARE(match.captured(2), os);
        // This is the first group of the UUID from the "dmi" row.
        QVERIFY(!line.contains("4C4C4544"));
    }

    // What the service receives: the four fields and the image, and the window then closes.
    void sendReachesService()
    {
        _server->route("/api/feedback", LoopbackServer::Response::json("{}"));
        const QString imagePath = _profile->root() + "/shot.png";
        // A PNG signature followed by 2000 filler bytes is no picture that could be decoded. The
        // equality check on the received data therefore also shows that the file is sent as it is,
        // without re-encoding.
        const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(2000, 'x');
        writeFile(imagePath, image);
        Form form(*_server);
        QVERIFY(form.controller);
        {
            // The inner block ends before the send, so the presenter is in place just for the file
            // panel.
            Panels panels;
            panels.path = imagePath;
            form.controller->attachClick();
            QVERIFY(panels.alerts.isEmpty());
        }
        QVERIFY(form.controller->attachment->text().endsWith(" shot.png"));
        form.controller->sender->setText("me@example.com");
        form.controller->message->setPlainText(QString::fromUtf8("It works \u00fc\nsecond line"));
        QTest::mouseClick(form.controller->send, Qt::LeftButton);

        // The window closing by itself is the sign of success, and the wait keeps events running
        // until then.
        QVERIFY(QTest::qWaitFor([&] { return !form.isOpen(); }, 10000));
        QCOMPARE(_server->count("/api/feedback"), 1);
        QMap<QString, QByteArray> received;
        LoopbackServer::FormPart file;
        for (const auto& part : LoopbackServer::formParts(_server->requests().first())) {
            // A part with a filename is the attachment; those without one are the text fields.
            if (part.filename.isEmpty())
                received.insert(QString::fromUtf8(part.name), part.data);
            else
                file = part;
        }
        // QMap returns its keys sorted, so the list is alphabetical and says nothing of the order
        // on the wire. The subject was left blank and must still be sent, as an empty field.
        QCOMPARE(received.keys(), (QStringList{"message", "sender", "subject", "system"}));
        QCOMPARE(received["sender"], QByteArray("me@example.com"));
        QCOMPARE(received["subject"], QByteArray());
        QCOMPARE(received["message"], QString::fromUtf8("It works \u00fc\nsecond line").toUtf8());
        // The line is collected a second time here, on the real machine, so the description must
        // come out the same from one call to the next.
        QCOMPARE(received["system"], System::collectSystemInfo().description().toUtf8());
        QCOMPARE(file.name, QByteArray("image"));
        QCOMPARE(file.filename, QByteArray("shot.png"));
        QCOMPARE(file.contentType, QByteArray("image/png"));
        QCOMPARE(file.data, image);
    }

    // An image over 8 MB is measured and refused with an alert; a capital extension is not
    // offered; the earlier image stays.
    void attachRefusals_data()
    {
        // Row values must have exactly the column's type, which is why the small sizes are cast to
        // qint64. The large one is a single byte over the limit, the smallest size that must be
        // refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("alert");
        QTest::newRow("over 8 MB") << "big.png" << FeedbackController::maxImageSize + 1 << true;
        QTest::newRow("capital extension") << "shot.PNG" << qint64(100) << false;
        QTest::newRow("not an image") << "notes.txt" << qint64(100) << false;
    }
    void attachRefusals()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, alert);
        Form form(*_server);
        const QString path = _profile->root() + "/" + name;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length without writing the content, which is enough as the refusal depends on
        // size or name.
        QVERIFY(file.resize(size));
        file.close();

        Panels panels;
        panels.path = path;
        form.controller->attachClick();
        QVERIFY(!form.controller->image);
        // The label shows its hint and no file name, in keeping with the unset image.
        QCOMPARE(form.controller->attachment->text(), QStringLiteral("Max file size 8MB file://"));
        // An oversized file is explained to the user, whereas a name with the wrong extension is
        // passed over silently.
        QCOMPARE(panels.alerts.size(), alert ? 1 : 0);
        if (alert)
            QVERIFY2(panels.alerts.first().contains("8 MB"), qPrintable(panels.alerts.first()));
    }

    // A failed send keeps the window and its texts, says why and lets the user try again.
    void failedSendKeepsText()
    {
        _server->route("/api/feedback", LoopbackServer::Response::error(503, "down"));
        Form form(*_server);
        form.controller->subject->setText("Crash");
        form.controller->message->setPlainText("Steps to reproduce");
        Panels panels;
        form.controller->sendClick();
        // sendClick() returns while the request is still running. The disabled button keeps a
        // second click from sending the message twice.
        QVERIFY(form.controller->isSending());
        QVERIFY(!form.controller->send->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return !panels.alerts.isEmpty(); }, 10000));
        QVERIFY2(panels.alerts.first().startsWith("Your feedback could not be sent."), qPrintable(panels.alerts.first()));
        QVERIFY(form.isOpen());
        QCOMPARE(form.controller->subject->text(), QStringLiteral("Crash"));
        QCOMPARE(form.controller->message->toPlainText(), QStringLiteral("Steps to reproduce"));
        // By the time the alert has been answered the form must be usable again, with the button
        // enabled and the message editable.
        QVERIFY(form.controller->send->isEnabled());
        QVERIFY(!form.controller->message->isReadOnly());
        QFile log(Common::reportLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Quenlark/FeedbackController"));
    }

    // The form closed while the send is under way: a failure is still reported and told, a
    // success is not.
    void closedDuringSend_data()
    {
        // Both rows close the form before the answer arrives; they differ in the status the server
        // then gives.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("told");
        QTest::newRow("fails") << 503 << true;
        QTest::newRow("goes through") << 200 << false;
    }
    void closedDuringSend()
    {
        QFETCH(int, status);
        QFETCH(bool, told);
        LoopbackServer::Response answer = LoopbackServer::Response::error(status, "{}");
        // Holds the answer back, so the cancel click and the release of the window fall within the
        // running send.
        answer.delay = 400;
        _server->route("/api/feedback", answer);
        Form form(*_server);
        form.controller->message->setPlainText("Steps to reproduce");
        Panels panels;
        form.controller->sendClick();
        QVERIFY(form.controller->isSending());
        QTest::mouseClick(form.controller->cancel, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !form.isOpen(); }, 3000));
        // Gives up the test's hold on the window, so the rest of the send has to manage without
        // the form.
        form.window.reset();
        // Cancelling closes the form but doesn't withdraw a send already begun: the request still
        // arrives, once.
        QVERIFY(QTest::qWaitFor([&] { return _server->count("/api/feedback") == 1; }, 10000));
        if (told) {
            QVERIFY(QTest::qWaitFor([&] { return !panels.alerts.isEmpty(); }, 10000));
            QVERIFY2(panels.alerts.first().startsWith("Your feedback could not be sent."), qPrintable(panels.alerts.first()));
            QFile log(Common::reportLogPath());
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().contains("Quenlark/FeedbackController"));
        } else {
            // The absence of an alert can't be awaited, so the test lets a fixed time pass that
            // outlasts the delayed answer.
            QTest::qWait(800);
            QVERIFY(panels.alerts.isEmpty());
            // The "fails" row runs first and writes a log, so this relies on that file not
            // carrying over between rows.
            QVERIFY(!QFile::exists(Common::reportLogPath()));
        }
    }

    // The four boxes follow a switch of the appearance; the attachment's stays dimmed.
    void appearanceRecolours()
    {
        Form form(*_server);
        FeedbackController* c = form.controller;
        // The attachment's box must stay last: the border check below takes the first three, and
        // last() picks the dimmed one.
        const QList<QWidget*> boxes{c->sender->parentWidget(), c->subject->parentWidget(), c->message->parentWidget(),
                                    c->attachment->parentWidget()};
        for (const bool dark : {true, false}) {
            AppearanceService::shared().setMode(dark ? AppearanceMode::dark : AppearanceMode::light);
            // The palettes are compared right after this call without returning to the event loop,
            // so the boxes must recolour before it returns.
            AppearanceChangeable::notifyAll();
            for (QWidget* box : boxes)
                QCOMPARE(box->palette().color(QPalette::Window), dark ? Colors::backgroundDark() : Colors::backgroundLight());
            // The border is drawn along the box's left edge; the attachment's is dimmed.
            for (QWidget* box : boxes.mid(0, 3))
                QCOMPARE(box->grab().toImage().pixelColor(0, box->height() / 2).rgb(),
                         (dark ? Colors::borderDark() : Colors::borderLight()).rgb());
        }
        // The appearance service is shared by the whole process and init() doesn't reset it, so
        // the mode is put back for later tests.
        AppearanceService::shared().setMode(AppearanceMode::system);
        auto* dimmed = qobject_cast<QGraphicsOpacityEffect*>(boxes.last()->graphicsEffect());
        QVERIFY(dimmed);
        QCOMPARE(dimmed->opacity(), 0.5);
    }

    void cancelCloses()
    {
        Form form(*_server);
        QTest::mouseClick(form.controller->cancel, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !form.isOpen(); }, 3000));
        // Without a path, count() covers requests to any address, so cancelling must send nothing
        // at all.
        QCOMPARE(_server->count(), 0);
    }

private:
    // Declared before the server, so it is also destroyed after it if cleanup() hasn't emptied
    // both.
    std::unique_ptr<TempProfile> _profile;
    std::unique_ptr<LoopbackServer> _server;
};

QTEST_MAIN(tst_Feedback)
#include "tst_Feedback.moc"
