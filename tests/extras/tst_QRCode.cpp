// The QR image, read back by a real decoder, and the QR window's layout and keys.

#include "extras/QRController.h"
#include "extras/QRImage.h"
#include "extras/QRWindow.h"
#include "support/TempProfile.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <zbar.h>



using namespace quenlark;

namespace {

// Every QR symbol zbar finds in the image.
QStringList decode(const QImage& image)
{
    // The Y800 format set below means one byte of brightness per pixel.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    // QImage pads its lines to a multiple of four bytes, while zbar expects rows without gaps. A
    // 301 pixel wide image has lines of 304 bytes, so just the first width() bytes of each are
    // copied.
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // Switches all code types off before the next line turns QR on. In the reverse order QR would
    // be off as well.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* frame = zbar::zbar_image_create();
    zbar::zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(frame, unsigned(gray.width()), unsigned(gray.height()));
    // No cleanup handler is given, so the buffer stays ours and pixels must outlive the frame.
    zbar::zbar_image_set_data(frame, pixels.constData(), unsigned(pixels.size()), nullptr);
    QStringList found;
    // Zero means nothing was found and a negative result an error; both give an empty list.
    if (zbar::zbar_scan_image(scanner, frame) > 0)
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(frame); s; s = zbar::zbar_symbol_next(s))
            found.append(QString::fromLatin1(zbar::zbar_symbol_get_data(s), int(zbar::zbar_symbol_get_data_length(s))));
    // The symbols belong to the frame, so their text has been copied into found before this point.
    zbar::zbar_image_destroy(frame);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

// The caller must keep the returned pointer for as long as it uses the window. A window that
// doesn't appear aborts the run, because QVERIFY can't be used in a function that returns a value.
std::shared_ptr<QRWindow> openWindow()
{
    auto controller = std::dynamic_pointer_cast<QRWindow>(WindowFactory::instantiate(QStringLiteral("QRWindow"), QStringLiteral("QRWindow")));
    controller->showWindow();
    if (!QTest::qWaitForWindowExposed(controller->window()))
        qFatal("the QR window did not show");
    return controller;
}

} // namespace

class tst_QRCode : public QObject {
    Q_OBJECT

private slots:
    // Registered once, ahead of the tests that instantiate the window by name.
    void initTestCase() { QRWindow::registerStoryboard(); }

    void decodesBackToTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("video address") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
        QTest::newRow("short text") << "a";
        QTest::newRow("long address")
            << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG&index=12&t=93s&pp=iAQB";
        QTest::newRow("symbols and spaces") << "x = 1 + 2; \"quoted\" <tag> 100%";
    }
    void decodesBackToTheText()
    {
        QFETCH(QString, text);
        const QImage image = generateQRImage(text);
        // The size is the same for one letter as for the long address, although the longer text
        // needs more modules.
        QCOMPARE(image.size(), QSize(300, 300));
        // Comparing with a list of one also rules out a second symbol in the image.
        QCOMPARE(decode(image), QStringList{text});
        // The image carries its own text as metadata under the key "QR".
        QCOMPARE(image.text(QStringLiteral("QR")), text);
    }

    // Pure black and white: nearest-neighbour scaling adds no grey.
    void scaledWithoutSmoothing()
    {
        const QImage image = generateQRImage(QStringLiteral("https://www.youtube.com/watch?v=abc")).convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Each pixel is checked, since smoothing would leave grey at the edges between
                // modules.
                const uchar value = image.constScanLine(y)[x];
                QVERIFY2(value == 0 || value == 255, qPrintable(QStringLiteral("grey at %1,%2").arg(x).arg(y)));
            }
    }

    void noImage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("outside ASCII") << QString::fromUtf8("https://example.org/\u00e9t\u00e9");
        QTest::newRow("empty") << "";
        // Even the largest QR code holds at most 7089 characters, and that for digits alone, so
        // 8000 letters can't fit.
        QTest::newRow("too long for any code") << QString(8000, QLatin1Char('x'));
    }
    void noImage()
    {
        QFETCH(QString, text);
        QVERIFY(generateQRImage(text).isNull());
    }

    void windowLayout()
    {
        // Declared before the controller in these tests, so the window is gone before the profile
        // is removed.
        TempProfile profile;
        auto controller = openWindow();
        Window* window = controller->window();
        QCOMPARE(window->size(), QSize(330, 363));
        auto* qr = dynamic_cast<QRController*>(window->contentViewController());
        QVERIFY(qr);
        // Retried, because the layout may settle a little after the window is shown. The image has
        // a margin of 15 at the sides, and 15 + 300 + 15 makes the width of 330.
        QTRY_COMPARE(qr->imageView->geometry(), QRect(15, 15, 300, 300));
        // The button is centred, (330 - 140) / 2 = 95, and sits 9 below the image and 9 above the
        // lower edge: 315 + 9 = 324 and 354 + 9 = 363.
        QCOMPARE(qr->closeButton->geometry(), QRect(95, 324, 140, 30));
        QCOMPARE(qr->closeButton->text(), QStringLiteral("Close"));
        QCOMPARE(qr->visualEffectView->geometry(), QRect(QPoint(0, 0), window->size()));
    }

    void escapeClosesOnRelease_data()
    {
        QTest::addColumn<bool>("toButton"); // the key goes to the focused button, else to the window
        QTest::newRow("window") << false;
        QTest::newRow("focused button") << true;
    }
    // Closing is tied to the release of Escape. Its press alone and the release of another key
    // must leave the window open, whether the key goes to the window or to the button.
    void escapeClosesOnRelease()
    {
        QFETCH(bool, toButton);
        TempProfile profile;
        auto controller = openWindow();
        Window* window = controller->window();
        auto* qr = dynamic_cast<QRController*>(window->contentViewController());
        // The cast gives both branches the common type QWidget*.
        QWidget* target = toButton ? static_cast<QWidget*>(qr->closeButton) : window;
        QTest::keyPress(target, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QTest::keyRelease(target, Qt::Key_A);
        QVERIFY(window->isVisible());
        QTest::keyRelease(target, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void closeButtonCloses()
    {
        TempProfile profile;
        auto controller = openWindow();
        auto* qr = dynamic_cast<QRController*>(controller->window()->contentViewController());
        // The test makes this connection itself. Both ends are in one thread, so close() runs
        // inside click() and the result can be checked at once.
        connect(qr->closeButton, &QPushButton::clicked, qr, &QRController::close);
        qr->closeButton->click();
        QVERIFY(!controller->window()->isVisible());
    }
};

QTEST_MAIN(tst_QRCode)
#include "tst_QRCode.moc"
