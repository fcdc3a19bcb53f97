/*
 * Drives the Dialogs functions without a user: a presenter registered through
 * Dialogs::setPresenter receives the dialog, copies what the real widget holds, then answers it
 * from a queue of strings. A test creates a TempProfile, then an Answering, queues its answers,
 * calls a Dialogs function and compares the copies and the returned value with what it expects.
 * The Answering has to exist before the call, and its answers are used up in the order the dialogs
 * arrive. Most of the work is synchronous; a save panel can also be left open and finished later
 * by the test itself.
 */
#include <QtTest>

#include "support/TempProfile.h"
#include "toolkit/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUuid>

using namespace quenlark;

namespace {

// What a dialog showed, read from the real widget before the test answers it.
struct Seen {
    // Either "alert" or "panel". It tells which of the other fields were filled; those of the
    // other kind keep their defaults.
    QString kind;
    QString message, information;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton, escapeButton;
    Qt::WindowModality modality = Qt::NonModal;
    // From here down the fields are set for file panels only, so an alert leaves them at their
    // defaults.
    QString title, nameLabel, prompt, directory, name;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    bool native = true;
    bool filtered = false;
};

// Answers every dialog: an alert by the text of a button (empty: dismissed with Escape), a file
// dialog by a path (empty: cancelled).
class Answering {
public:
    QList<Seen> seen;
    // When the list runs out, the next dialog gets an empty answer and is dismissed or cancelled.
    QStringList answers; // one per dialog, in order
    // A QPointer, so it turns null when the panel is deleted; the save test uses that to see that
    // the panel is gone.
    QPointer<QFileDialog> held; // a save panel left open when the answer is "hold"

    Answering()
    {
        // The lambda keeps a pointer to this object, so it must not stay registered after the
        // object is destroyed.
        Dialogs::setPresenter([this](QDialog& dialog) { present(dialog); });
    }
    ~Answering() { Dialogs::setPresenter({}); }

private:
    // Takes one answer, records the dialog, and only then acts on it. Recording comes first
    // because answering can lead to a further dialog: in a failed save the panel must be seen[0]
    // and the error alert seen[1].
    void present(QDialog& dialog)
    {
        Seen s;
        // takeFirst() requires a non-empty list, hence the check.
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        s.modality = dialog.windowModality();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            s.kind = "alert";
            s.message = box->text();
            s.information = box->informativeText();
            s.icon = box->icon();
            for (auto* b : box->buttons())
                s.buttons << b->text();
            // A box may have no default or escape button; that is recorded as an empty string
            // instead of dereferencing null.
            s.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            s.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
            seen << s;
            // The match is on the exact button text. An answer that fits no button falls through
            // to the Escape path below, just like an empty one.
            for (auto* b : box->buttons())
                if (!answer.isEmpty() && b->text() == answer) {
                    // Returning here keeps an answered box from also being shown and sent Escape.
                    b->click();
                    return;
                }
            // Dismissed the way a user would, with Escape.
            box->show();
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        auto* panel = qobject_cast<QFileDialog*>(&dialog);
        // On failure QVERIFY returns from present() only, so the calling test function still
        // carries on with its own checks.
        QVERIFY(panel);
        s.kind = "panel";
        s.title = panel->windowTitle();
        s.nameLabel = panel->labelText(QFileDialog::FileName);
        s.prompt = panel->labelText(QFileDialog::Accept);
        s.directory = panel->directory().absolutePath();
        // value(0) yields an empty string when nothing is selected, where first() would assert.
        s.name = panel->selectedFiles().value(0);
        s.acceptMode = panel->acceptMode();
        s.fileMode = panel->fileMode();
        s.native = !panel->testOption(QFileDialog::DontUseNativeDialog);
        // A proxy model on the panel is taken as the sign that its listing is filtered.
        s.filtered = panel->proxyModel() != nullptr;
        seen << s;
        // The panel stays open and the presenter returns, so the test has to finish the dialog
        // through `held`.
        if (answer == "hold") {
            held = panel;
            return;
        }
        if (answer.isEmpty()) {
            // QFileDialog redeclares done() as protected, so the call goes through the QDialog
            // base. It is virtual, so QFileDialog's own version still runs.
            static_cast<QDialog*>(panel)->done(QDialog::Rejected);
            return;
        }
        panel->selectFile(answer);
        // done() skips the checks that accept() makes, such as whether the file exists, so a test
        // can answer with a path that is not there.
        static_cast<QDialog*>(panel)->done(QDialog::Accepted);
    }
};

// The marker text keeps a file that cannot be opened apart from an empty one.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

void write(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates an existing file, and the destructor closes it, so the bytes are on disk
    // when the function returns.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Allows names ending in lower-case ".png" and counts the questions, so a test can tell that the
// delegate was really consulted.
class ImagesOnly : public OpenPanelDelegate {
public:
    int asked = 0;
    bool panel(QFileDialog*, const QUrl& url) override
    {
        ++asked;
        return url.fileName().endsWith(".png");
    }
};

} // namespace

class tst_Dialogs : public QObject {
    Q_OBJECT

private slots:
    void alerts_data()
    {
        // `call` packs the function to run and its argument, as in "limit:15"; an empty `answer`
        // means Escape. `result` matters for confirmMarkAll() alone, the other calls leave it
        // false.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("information");
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("result");
        const QString limitInfo = "You can start download manually 3 times in 15 minutes.";
        QTest::newRow("download limit 15") << "limit:15" << "OK" << "Please wait about 15 minute(s) to download new videos." << limitInfo << false << QStringList{"OK"} << false;
        QTest::newRow("download limit 1") << "limit:1" << "OK" << "Please wait about 1 minute(s) to download new videos." << limitInfo << false << QStringList{"OK"} << false;
        // Escape on a box with a single button, which therefore has to serve as the escape button
        // too.
        QTest::newRow("download limit 0") << "limit:0" << "" << "Please wait about 0 minute(s) to download new videos." << limitInfo << false << QStringList{"OK"} << false;
        QTest::newRow("download paused") << "paused:tomorrow at 09:00" << "OK" << "Downloads are paused: YouTube's daily quota is used up."
                                         << "Downloads resume tomorrow at 09:00." << false << QStringList{"OK"} << false;
        const QString ask = "Are you sure you want to mark all videos as watched?";
        // Only OK yields true; Cancel and Escape must both yield false.
        QTest::newRow("mark all confirmed") << "confirm" << "OK" << ask << "" << false << QStringList{"OK", "Cancel"} << true;
        QTest::newRow("mark all cancelled") << "confirm" << "Cancel" << ask << "" << false << QStringList{"OK", "Cancel"} << false;
        QTest::newRow("mark all dismissed") << "confirm" << "" << ask << "" << false << QStringList{"OK", "Cancel"} << false;
        // Markup and an ampersand in the input: the box must hold both strings exactly as they
        // were passed in.
        QTest::newRow("error") << "error" << "OK" << "Could not <b>sign in</b>" << "Try again & later." << true << QStringList{"OK"} << false;
        QTest::newRow("authentication error") << "auth" << "OK" << "YouTube Authentication Error"
                                              << "Please ensure to check the \"View your YouTube account\" option in the browser during the sign-in process."
                                              << true << QStringList{"OK"} << false;
    }

    void alerts()
    {
        TempProfile profile;
        QFETCH(QString, call);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(QString, information);
        QFETCH(bool, critical);
        QFETCH(QStringList, buttons);
        QFETCH(bool, result);
        Answering answering;
        answering.answers << answer;
        bool returned = false;
        if (call.startsWith("limit:"))
            Dialogs::showDownloadLimit(call.mid(6).toInt());
        else if (call.startsWith("paused:"))
            Dialogs::showDownloadPaused(call.mid(7));
        else if (call == "confirm")
            returned = Dialogs::confirmMarkAll();
        else if (call == "error")
            Dialogs::showError(message, information);
        else
            Dialogs::showAuthenticationError();

        QCOMPARE(answering.seen.size(), 1);
        const Seen& s = answering.seen.first();
        QCOMPARE(s.kind, QStringLiteral("alert"));
        QCOMPARE(s.message, message);
        QCOMPARE(s.information, information);
        QCOMPARE(s.icon, critical ? QMessageBox::Critical : QMessageBox::Information);
        QCOMPARE(s.buttons, buttons);
        // With OK and Cancel, OK is the default and Cancel answers Escape; with OK alone, first()
        // and last() are the same button.
        QCOMPARE(s.defaultButton, buttons.first());
        QCOMPARE(s.escapeButton, buttons.last());
        QCOMPARE(s.modality, Qt::ApplicationModal);
        QCOMPARE(returned, result);
    }

    void saveTextWritesTheChosenFileWhole()
    {
        TempProfile profile;
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // The folder must exist for the panel to open there; the cancel test below covers the case
        // without it.
        QVERIFY(QDir().mkpath(desktop));
        const QString target = profile.root() + "/Subscriptions.md";
        // The old content is longer than the new text, so a write that failed to truncate would
        // leave a tail of x. Its size also shows that the file is untouched while the panel is
        // open.
        write(target, QByteArray(4096, 'x'));
        const QString text = QStringLiteral("1. Ünïcode channel\n2. Second\n");

        Answering answering;
        answering.answers << "hold";
        Dialogs::saveText("Export Subscriptions as MARKDOWN", text, "Subscriptions.md");
        // The call returns before the user answers; nothing is written yet.
        QVERIFY(answering.held);
        QCOMPARE(read(target).size(), 4096);
        const Seen& s = answering.seen.first();
        QCOMPARE(s.title, QStringLiteral("Export Subscriptions as MARKDOWN"));
        QCOMPARE(s.nameLabel, QStringLiteral("File Name:"));
        QCOMPARE(s.prompt, QStringLiteral("Save"));
        QCOMPARE(s.acceptMode, QFileDialog::AcceptSave);
        QCOMPARE(s.directory, QDir(desktop).absolutePath());
        // The recorded selection may carry a directory, so only the file name is compared.
        QCOMPARE(QFileInfo(s.name).fileName(), QStringLiteral("Subscriptions.md"));
        QVERIFY(s.modality != Qt::ApplicationModal);
        QVERIFY(!s.native);

        answering.held->selectFile(target);
        static_cast<QDialog*>(answering.held.data())->done(QDialog::Accepted);
        QCOMPARE(read(target), text);
        // The panel is deleted some time after done(), so this runs the event loop until the
        // pointer clears.
        QTRY_VERIFY(answering.held.isNull());
    }

    void saveTextCancelledWritesNothing()
    {
        TempProfile profile;
        const QString target = profile.root() + "/quenlark_backup";
        Answering answering;
        answering.answers << "";
        Dialogs::saveText("Create Subscriptions Backup", "{}", "quenlark_backup");
        QCOMPARE(answering.seen.size(), 1);
        QVERIFY(!QFile::exists(target));
        // Without a Desktop folder the panel opens at its default place.
        QVERIFY(answering.seen.first().directory != QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

    void saveTextFailureIsShownAndLeavesNoFile()
    {
        TempProfile profile;
        // The parent folders do not exist, so the file cannot be created.
        const QString target = profile.root() + "/missing/folder/Subscriptions.txt";
        Answering answering;
        // Two dialogs follow one call: the path answers the panel and "OK" the error alert.
        answering.answers << target << "OK";
        Dialogs::saveText("Export Subscriptions as TEXT", "text", "Subscriptions.txt");
        QCOMPARE(answering.seen.size(), 2);
        const Seen& error = answering.seen.at(1);
        QCOMPARE(error.kind, QStringLiteral("alert"));
        QCOMPARE(error.icon, QMessageBox::Critical);
        QCOMPARE(error.message, QStringLiteral("The file could not be saved."));
        QVERIFY(error.information.contains(QDir::toNativeSeparators(target)));
        QVERIFY(!QFile::exists(target));
    }

    void selectFileGivesTheChosenAddress()
    {
        TempProfile profile;
        const QString backup = profile.root() + "/quenlark_backup";
        write(backup, "{}");
        Answering answering;
        // One answer for each of the two selectFile() calls: a file, then a cancel.
        answering.answers << backup << "";
        const auto chosen = Dialogs::selectFile("Select Quenlark backup file");
        QCOMPARE(chosen, std::optional<QUrl>(QUrl::fromLocalFile(backup)));
        const Seen& s = answering.seen.first();
        QCOMPARE(s.title, QStringLiteral("Select Quenlark backup file"));
        QCOMPARE(s.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(s.acceptMode, QFileDialog::AcceptOpen);
        QVERIFY(!s.filtered);
        QCOMPARE(Dialogs::selectFile("Select Quenlark backup file"), std::nullopt);
    }

    void selectImageReadsTheFileTheDelegateAllows()
    {
        TempProfile profile;
        const QString png = profile.root() + "/shot.png";
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(png));
        const QString text = profile.root() + "/notes.txt";
        write(text, "notes");
        QFile pngFile(png);
        QVERIFY(pngFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = pngFile.readAll();

        ImagesOnly delegate;
        Answering answering;
        // One answer per selectImage() call: allowed by the delegate, refused by it, cancelled.
        answering.answers << png << text << "";
        const auto attachment = Dialogs::selectImage(&delegate, "Select Image (.png, .jpg, .gif)");
        QVERIFY(attachment);
        QCOMPARE(attachment->name, QStringLiteral("shot.png"));
        QCOMPARE(attachment->url, QUrl::fromLocalFile(png));
        QCOMPARE(attachment->mime, QStringLiteral("image/png"));
        // The data must be the file's own bytes, not a re-encoded picture.
        QCOMPARE(attachment->data, bytes);
        // fromString() returns a null id for malformed text, so this requires a well-formed UUID.
        QVERIFY(!QUuid::fromString(attachment->id).isNull());
        QVERIFY(answering.seen.first().filtered);
        QCOMPARE(answering.seen.first().title, QStringLiteral("Select Image (.png, .jpg, .gif)"));
        QVERIFY(delegate.asked > 0);

        // A typed name the delegate refuses, and a cancel, give nothing.
        QCOMPARE(Dialogs::selectImage(&delegate, "Select Image (.png, .jpg, .gif)"), std::nullopt);
        QCOMPARE(Dialogs::selectImage(&delegate, "Select Image (.png, .jpg, .gif)"), std::nullopt);

        // A chosen file that cannot be read gives nothing, like a cancel.
        answering.answers << profile.root() + "/gone.png";
        // With no delegate there is no refusal, so the missing file is the only reason for the
        // empty result.
        QCOMPARE(Dialogs::selectImage(nullptr, "Select Image (.png, .jpg, .gif)"), std::nullopt);
    }
};

QTEST_MAIN(tst_Dialogs)
#include "tst_Dialogs.moc"
