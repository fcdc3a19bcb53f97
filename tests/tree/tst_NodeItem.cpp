/*
 * Checks how a NodeItem row looks after it is configured, selected, reused or destroyed: its
 * colours, insets, fonts, activity dot, cut dimming and thumbnail. A slot whose name ends in _data
 * fills a table, and QtTest runs the slot of the same name once for each row of it. The tests
 * build a TreeProfile first, then drive a cell through configure, setBackgroundStyle and
 * prepareForReuse and read the result from its child views. Appearance mode, activity setting, cut
 * list and thumbnail options live outside the cell, so a test sets the ones it depends on before
 * the configure call that needs them. Image tests fetch from a local HTTP server whose replies can
 * be delayed.
 */
#include <QtTest>

#include "TreeFixture.h"

#include "core/ChannelActivity.h"
#include "shared/Settings.h"
#include "shared/MoveCache.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"
#include "tree/NodeItem.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/ThumbnailCache.h>

#include <QTcpServer>
#include <QTcpSocket>

using namespace quenlark;
using namespace tree_test;

namespace {

// Answers each image after its own delay, so that a test can make one arrive late.
class SlowImageServer : public QObject {
public:
    // The defaults describe an immediate, successful reply with an empty body. A path without an
    // entry is answered with 404 instead, see serve.
    struct Route {
        int delay = 0;
        int status = 200;
        QByteArray body;
    };

    SlowImageServer()
    {
        // Port 0 lets the system pick a free port, so the real one is known only after this call
        // and address() has to ask the server for it.
        _server.listen(QHostAddress::LocalHost, 0);
        // Lambda connections need no Q_OBJECT in this class. The inner connection uses the socket
        // as its context, so it ends together with the socket.
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }

    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
    }

    QHash<QString, Route> routes;
    int served = 0;

private:
    // Runs on each readyRead of a socket and may see only part of a request. It answers once the
    // blank line that ends the headers has arrived.
    void serve(QTcpSocket* socket)
    {
        // Peeking leaves the bytes in the socket, so an incomplete request is seen again in full
        // at the next readyRead.
        const QByteArray request = socket->peek(socket->bytesAvailable());
        if (!request.contains("\r\n\r\n"))
            return;
        // Consumes the finished request, so that a later readyRead does not find it and answer it
        // twice.
        socket->readAll();
        // "GET /first.png HTTP/1.1" splits at its spaces, and element 1 is "/first.png". With
        // fewer parts, value(1) yields an empty array rather than failing.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        // The route is copied here and captured by value, so the delayed reply does not depend on
        // later changes to the table.
        const Route route = routes.value(path, Route{0, 404, {}});
        // The client may drop the connection during the delay. The guarded pointer turns null when
        // the socket is deleted, and the timer then does nothing.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(route.delay, this, [this, guard, route] {
            if (!guard)
                return;
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nContent-Type: image/png\r\n";
            // The length matches the body exactly, and the connection serves one reply only.
            reply += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
            reply += route.body;
            guard->write(reply);
            // Closes only after the bytes still waiting in the socket have been written, so the
            // reply is not cut short.
            guard->disconnectFromHost();
            ++served;
        });
    }

    QTcpServer _server;
};

// Reads the pixel in the middle, at (12, 12) for a 24 by 24 image. Without an image it returns an
// invalid QColor, which equals the QColor() that the test tables use for "no image".
QColor shownColor(const NodeItem& cell)
{
    const QPixmap image = cell.thumbnailView->image();
    return image.isNull() ? QColor() : image.toImage().pixelColor(image.width() / 2, image.height() / 2);
}

// Asks the palette for the label's own foreground role, so the colour is the one the label draws
// with even if that role is not the default one.
QColor titleColor(const NodeItem& cell)
{
    return cell.titleLabel->palette().color(cell.titleLabel->foregroundRole());
}

QColor countColor(const NodeItem& cell)
{
    return cell.countLabel->palette().color(cell.countLabel->foregroundRole());
}

// Returns -999 when the view has no such constraint. No table row expects that number, so a
// missing constraint fails the comparison instead of dereferencing null.
qreal constantOf(QWidget* view, ConstraintKind kind)
{
    Constraint* c = constraint(view, kind);
    return c ? c->constant() : -999;
}

// Entries differ only in their id, which is what the dimming test varies.
QList<NodeMove> cutList(const QStringList& ids)
{
    QList<NodeMove> moves;
    for (const QString& id : ids)
        moves.append(NodeMove{id, Common::Identifier::empty, QString(), NodeType::channel});
    return moves;
}

const QColor red(220, 30, 30);
const QColor blue(30, 30, 220);

} // namespace

// In the tests the TreeProfile is declared before the cells, and locals are destroyed in reverse
// order, so the cells go first.
class tst_NodeItem : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row. The mode is shared by the
    // whole process, so a dark row would otherwise change the colours that a later test such as
    // rootSelection expects.
    void cleanup() { AppearanceService::shared().setMode(AppearanceMode::light); }

    // The eight rows are the combinations of selected, zero count and dark mode. A selected cell
    // with count 0 uses one colour for both labels; the other rows name a separate colour for the
    // title and the count.
    void colours_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("title");
        QTest::addColumn<QColor>("counter");
        QTest::newRow("selected, empty, light") << true << 0 << false << Colors::nodeSelectedEmptyLight()
                                                << Colors::nodeSelectedEmptyLight();
        QTest::newRow("selected, empty, dark") << true << 0 << true << Colors::nodeSelectedEmptyDark()
                                               << Colors::nodeSelectedEmptyDark();
        QTest::newRow("selected, light") << true << 4 << false << Colors::nodeTitleSelectedLight()
                                         << Colors::nodeCountSelectedLight();
        QTest::newRow("selected, dark") << true << 4 << true << Colors::nodeTitleSelectedDark() << Colors::nodeCountSelectedDark();
        QTest::newRow("empty, light") << false << 0 << false << Colors::nodeTitleEmptyLight() << Colors::nodeCountEmptyLight();
        QTest::newRow("empty, dark") << false << 0 << true << Colors::nodeTitleEmptyDark() << Colors::nodeCountEmptyDark();
        QTest::newRow("plain, light") << false << 4 << false << Colors::nodeTitleLight() << Colors::nodeCountLight();
        QTest::newRow("plain, dark") << false << 4 << true << Colors::nodeTitleDark() << Colors::nodeCountDark();
    }

    void colours()
    {
        QFETCH(bool, selected);
        QFETCH(int, count);
        QFETCH(bool, dark);
        QFETCH(QColor, title);
        QFETCH(QColor, counter);
        TreeProfile tree({}, false);
        // The mode is set before the cell exists, so the cell is built and configured under the
        // appearance being tested.
        AppearanceService::shared().setMode(dark ? AppearanceMode::dark : AppearanceMode::light);
        NodeItem cell;
        cell.configure(ids::rock, "Rock Hour", count, std::nullopt, NodeType::channel);
        cell.setBackgroundStyle(selected ? BackgroundStyle::Emphasized : BackgroundStyle::Normal);
        QCOMPARE(cell.isSelected, selected);
        QCOMPARE(titleColor(cell), title);
        QCOMPARE(countColor(cell), counter);
        // A count of 0 is still written out as "0"; emptiness shows in the colour, not in a
        // missing number.
        QCOMPARE(cell.countLabel->text(), QString::number(count));
    }

    // The root takes its selected state from the shared flag as well as from its background style.
    void rootSelection()
    {
        TreeProfile tree({}, false);
        NodeItem cell;
        cell.configure(Common::Identifier::empty, "SUBSCRIPTIONS", 3, std::nullopt, NodeType::folder);
        // The flag is static and outlives a cell, so it gets a known value before the first check.
        NodeItem::rootIsSelected = false;
        cell.setBackgroundStyle(BackgroundStyle::Normal);
        QVERIFY(!cell.isSelected);
        cell.setBackgroundStyle(BackgroundStyle::Emphasized);
        QVERIFY(cell.isSelected);
        // With the style back at Normal, the selected state below can come only from the flag.
        NodeItem::rootIsSelected = true;
        cell.setBackgroundStyle(BackgroundStyle::Normal);
        QVERIFY(cell.isSelected);
        // The count is 3, so the ordinary selected title colour applies and not the one for empty
        // nodes.
        QCOMPARE(titleColor(cell), Colors::nodeTitleSelectedLight());
    }

    // The dot moves the thumbnail from 0 to 14 and the title from 30 to 46. With a 24 wide
    // thumbnail the gap before the title is 30 - 24 = 6 without the dot and 46 - 38 = 8 with it.
    // The root keeps its count 14 away from the right edge.
    void insets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("activity");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<qreal>("thumbnailLeft");
        QTest::addColumn<qreal>("titleLeft");
        QTest::addColumn<qreal>("countRight");
        QTest::addColumn<qreal>("fontSize");
        QTest::addColumn<int>("fontWeight");
        const QString root = Common::Identifier::empty;
        const int folder = int(NodeType::folder);
        const int channel = int(NodeType::channel);
        QTest::newRow("root") << root << folder << true << false << 0.0 << 0.0 << -14.0 << 12.5 << int(QFont::DemiBold);
        QTest::newRow("category") << ids::music << folder << true << false << 0.0 << 3.0 << 0.0 << 13.0 << int(QFont::Medium);
        QTest::newRow("channel without activity")
            << ids::rock << channel << false << false << 0.0 << 30.0 << 0.0 << 13.0 << int(QFont::Medium);
        QTest::newRow("channel with activity")
            << ids::rock << channel << true << true << 14.0 << 46.0 << 0.0 << 13.0 << int(QFont::Medium);
    }

    void insets()
    {
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(bool, activity);
        QFETCH(bool, dot);
        QFETCH(qreal, thumbnailLeft);
        QFETCH(qreal, titleLeft);
        QFETCH(qreal, countRight);
        QFETCH(qreal, fontSize);
        QFETCH(int, fontWeight);
        TreeProfile tree({}, false);
        // Set before configure, which decides from it whether the dot is shown and where the
        // channel's views begin.
        showChannelActivity = activity;
        NodeItem cell;
        // The width of 300 is the base for the count's right edge checked below.
        cell.resize(300, 30);
        cell.show();
        cell.configure(id, "Title", 12, std::nullopt, NodeType(type));
        QCOMPARE(cell.isRoot, id == Common::Identifier::empty);
        QCOMPARE(!cell.indicator->isHidden(), dot);
        QCOMPARE(constantOf(cell.thumbnailView, ConstraintKind::left), thumbnailLeft);
        QCOMPARE(constantOf(cell.titleLabel, ConstraintKind::left), titleLeft);
        QCOMPARE(constantOf(cell.countLabel, ConstraintKind::right), countRight);
        // The expected size also passes through systemFont, so whatever that helper does to a size
        // applies to both sides.
        QCOMPARE(cell.titleLabel->font().pointSizeF(), systemFont(fontSize).pointSizeF());
        QCOMPARE(int(cell.titleLabel->font().weight()), fontWeight);
        // The constants place the views.
        layoutIfNeeded(&cell);
        QCOMPARE(cell.titleLabel->x(), int(titleLeft));
        // QRect::right() is the last column inside the rectangle, one less than the edge, hence
        // the + 1. For the root the edge is 300 - 14 = 286, for the other rows 300.
        QCOMPARE(cell.countLabel->geometry().right() + 1, 300 + int(countRight));
        QVERIFY(cell.titleLabel->geometry().right() < cell.countLabel->x() - 5);
        QCOMPARE(cell.thumbnailView->size(), QSize(24, 24));
    }

    // Eighty wide letters cannot fit into 160 pixels, so the layout must shrink one label. The
    // count has to keep its full natural width while the title gives up the space.
    void longTitlesGiveWayToTheCount()
    {
        TreeProfile tree({}, false);
        NodeItem cell;
        cell.resize(160, 30);
        cell.show();
        cell.configure(ids::rock, QString(80, QLatin1Char('W')), 12345, std::nullopt, NodeType::channel);
        layoutIfNeeded(&cell);
        QCOMPARE(cell.countLabel->width(), cell.countLabel->sizeHint().width());
        // With the count at x = 120 the last title column may be 114 at most, which leaves columns
        // 115 to 119 free between them.
        QVERIFY(cell.titleLabel->geometry().right() <= cell.countLabel->x() - 6);
    }

    // Grey wins over the entry: the first two rows hold an active channel and still expect grey,
    // because a computation runs or no result is ready. Once results are ready, a channel without
    // an entry looks the same as an inactive one.
    void activity_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("entry"); // -1 none, 0 inactive, 1 active
        QTest::addColumn<QString>("colour");
        QTest::newRow("computing") << true << true << 1 << "grey";
        QTest::newRow("before the first result") << false << false << 1 << "grey";
        QTest::newRow("active") << false << true << 1 << "green";
        QTest::newRow("inactive") << false << true << 0 << "red";
        QTest::newRow("no entry") << false << true << -1 << "red";
    }

    void activity()
    {
        QFETCH(bool, running);
        QFETCH(bool, ready);
        QFETCH(int, entry);
        QFETCH(QString, colour);
        TreeProfile tree({}, false);
        showChannelActivity = true;
        auto& activity = Common::Container::resolve<ChannelActivity>();
        activity.isRunning = running;
        activity.isReady = ready;
        // An entry of -1 inserts nothing, which is different from storing false.
        if (entry >= 0)
            activity.active.insert(ids::rock, entry == 1);
        NodeItem cell;
        cell.configure(ids::rock, "Rock Hour", 1, std::nullopt, NodeType::channel);
        const QColor shown = cell.indicator->color();
        // Grey is compared exactly, while green and red only have to fall into a range, so their
        // precise shade may change.
        if (colour == QLatin1String("grey"))
            QCOMPARE(shown, QColor(128, 128, 128));
        else if (colour == QLatin1String("green"))
            QVERIFY(shown.green() > 150 && shown.red() < 100);
        else
            QVERIFY(shown.red() > 200 && shown.green() < 100);

        // Hidden dots are left alone.
        showChannelActivity = false;
        cell.configure(ids::rock, "Rock Hour", 1, std::nullopt, NodeType::channel);
        // A running computation would turn a green or red dot grey, so an unchanged colour shows
        // that updateActivity skipped the hidden dot.
        activity.isRunning = true;
        cell.updateActivity();
        QCOMPARE(cell.indicator->color(), shown);
    }

    // Configuring applies the cut mark afresh, so a reused cell never keeps another row's.
    void cutDimming_data()
    {
        QTest::addColumn<QStringList>("firstCut");
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<qreal>("firstAlpha");
        QTest::addColumn<QStringList>("secondCut");
        QTest::addColumn<QString>("secondId");
        QTest::addColumn<qreal>("secondAlpha");
        QTest::newRow("reused for a row that is not cut")
            << QStringList{ids::rock} << ids::rock << 0.5 << QStringList{ids::rock} << ids::cook << 1.0;
        QTest::newRow("cut list emptied") << QStringList{ids::rock} << ids::rock << 0.5 << QStringList{} << ids::rock << 1.0;
        // The second list names another channel first, so the mark has to be found by id and not
        // by position.
        QTest::newRow("row cut later") << QStringList{} << ids::rock << 1.0 << QStringList{ids::cook, ids::rock} << ids::rock
                                       << 0.5;
    }

    void cutDimming()
    {
        QFETCH(QStringList, firstCut);
        QFETCH(QString, firstId);
        QFETCH(qreal, firstAlpha);
        QFETCH(QStringList, secondCut);
        QFETCH(QString, secondId);
        QFETCH(qreal, secondAlpha);
        TreeProfile tree({}, false);
        NodeItem cell;
        // The cell's flag and the opacity of its three views must agree: 0.5 means cut, 1.0 means
        // not cut. A failing comparison returns from this lambda only, so the test goes on but is
        // still recorded as failed.
        const auto check = [&](qreal alpha) {
            QCOMPARE(cell.onPasteboard, alpha < 1.0);
            QCOMPARE(alphaValue(cell.thumbnailView), alpha);
            QCOMPARE(alphaValue(cell.titleLabel), alpha);
            QCOMPARE(alphaValue(cell.countLabel), alpha);
        };
        // The list has to be in place before configure, since no later call tells the cell that it
        // changed.
        MoveCache::moves = cutList(firstCut);
        cell.configure(firstId, "One", 1, std::nullopt, NodeType::channel);
        check(firstAlpha);
        cell.prepareForReuse();
        MoveCache::moves = cutList(secondCut);
        cell.configure(secondId, "Two", 1, std::nullopt, NodeType::channel);
        check(secondAlpha);
    }

    // Only the newest fetch of a cell may set its image; a reuse clears it.
    void thumbnails_data()
    {
        // The second column picks the next step: "fast" is an image served at once, "missing" a
        // path answered with 404, and "none" a category without an address. An invalid colour
        // means that no image may be left.
        QTest::addColumn<bool>("reuse");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("reused for another channel") << true << "fast" << blue;
        QTest::newRow("reused for a category") << true << "none" << QColor();
        QTest::newRow("configured again without a reuse") << false << "fast" << blue;
        QTest::newRow("a failed fetch clears the image") << false << "missing" << QColor();
        QTest::newRow("no address keeps the image") << false << "none" << red;
    }

    void thumbnails()
    {
        QFETCH(bool, reuse);
        QFETCH(QString, second);
        QFETCH(QColor, shown);
        TreeProfile tree({}, false);
        // Set before the first configure, because the test server speaks plain HTTP on the
        // loopback address.
        Common::ThumbnailCache::Options options;
        options.loopbackHttp = true;
        Common::ThumbnailCache::setOptions(options);
        SlowImageServer server;
        server.routes.insert("/first.png", {0, 200, thumbnailImage(red)});
        // No row expects this green, so the final comparison fails if the late image gets through.
        server.routes.insert("/late.png", {400, 200, thumbnailImage(QColor(20, 200, 20))});
        server.routes.insert("/second.png", {0, 200, thumbnailImage(blue)});

        NodeItem cell;
        // The cell shows its first image...
        cell.configure("c-first", "First", 1, server.address("/first.png"), NodeType::channel);
        // Starting from a visible red image is what separates "cleared" from "kept" in the later
        // checks.
        QVERIFY(QTest::qWaitFor([&] { return shownColor(cell) == red; }, 5000));
        // ...then asks for one that arrives late, and is given another row before it does.
        cell.configure("c-late", "Late", 1, server.address("/late.png"), NodeType::channel);
        if (reuse)
            cell.prepareForReuse();
        if (second == QLatin1String("fast"))
            cell.configure("c-second", "Second", 1, server.address("/second.png"), NodeType::channel);
        else if (second == QLatin1String("missing"))
            cell.configure("c-missing", "Missing", 1, server.address("/missing.png"), NodeType::channel);
        else
            cell.configure(ids::music, "Music", 1, std::nullopt, NodeType::folder);
        // The second fetch lands first; then the late one has had time to arrive, and must not.
        if (second == QLatin1String("fast"))
            QVERIFY(QTest::qWaitFor([&] { return shownColor(cell) == shown; }, 5000));
        else if (second == QLatin1String("missing"))
            QVERIFY(QTest::qWaitFor([&] { return !cell.thumbnailCacheTask; }, 5000));
        // Twice the 400 ms delay of the late route, so its reply has had time to come in before
        // the final check.
        QTest::qWait(800);
        QCOMPARE(shownColor(cell), shown);
    }

    // Kept thumbnails answer at once, so answers race the cells' reconfiguring, reuse and
    // destruction; each cell must end with the image of its last configuration.
    void cachedThumbnailsUnderChurn()
    {
        TreeProfile tree({}, false);
        QDir().mkpath(Common::FileSystem::channelThumbnails());
        QStringList channels;
        QHash<QString, QColor> colors;
        for (int i = 0; i < 24; ++i) {
            const QString id = QStringLiteral("c-kept-%1").arg(i);
            // QColor equality also compares the colour model. Rebuilding from rgb() turns the HSV
            // value into an RGB one that can equal a pixel. The hues run from 0 to 345 in steps of
            // 15, so the channels differ.
            const QColor color = QColor(QColor::fromHsv(i * 15, 200, 200).rgb());
            // The cache itself names the file, so the image lies where a lookup of this id will
            // search. The file is closed at the end of each pass, before a cell is created.
            QFile file(Common::ThumbnailCache(Common::FileSystem::channelThumbnails()).path(id));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(thumbnailImage(color));
            channels.append(id);
            colors.insert(id, color);
        }
        // No request goes out for a kept image, whatever its address.
        const QString address = QStringLiteral("https://thumbnails.invalid/x.png");

        // The slots start out null; a cell is made when a round first configures an empty slot.
        std::vector<std::unique_ptr<NodeItem>> cells(12);
        // Holds the last configured id of the living cells that should show an image. A cell must
        // be removed before it is deleted, because a new cell may get the same address.
        QHash<NodeItem*, QString> last;
        // The fixed seed repeats the same sequence of operations in each run.
        quint32 seed = 7;
        const auto next = [&seed](quint32 bound) {
            seed = seed * 1664525u + 1013904223u;
            // Gives a value from 0 to bound - 1. The lowest eight bits are dropped because they
            // repeat after short periods in a generator of this kind; the unsigned overflow above
            // simply wraps.
            return (seed >> 8) % bound;
        };
        for (int round = 0; round < 3000; ++round) {
            std::unique_ptr<NodeItem>& cell = cells[next(quint32(cells.size()))];
            // Of six values, 0 destroys the cell, 1 reuses it and the other four configure it.
            switch (next(6)) {
            case 0:
                if (cell)
                    last.remove(cell.get());
                cell.reset();
                break;
            case 1:
                if (cell) {
                    cell->prepareForReuse();
                    last.remove(cell.get());
                }
                break;
            default: {
                if (!cell)
                    cell = std::make_unique<NodeItem>();
                const QString id = channels[next(quint32(channels.size()))];
                cell->configure(id, id, 1, address, NodeType::channel);
                last.insert(cell.get(), id);
            }
            }
            // Events run in about one round of four, so answers can pile up behind several changes
            // to the same cell.
            if (next(4) == 0)
                QCoreApplication::processEvents();
        }
        // Reused cells were taken out of the table and are skipped. For the others the image may
        // still be on its way, hence the wait.
        for (const auto& cell : cells)
            if (cell && last.contains(cell.get()))
                QVERIFY2(QTest::qWaitFor([&] { return shownColor(*cell) == colors.value(last.value(cell.get())); }, 5000), qPrintable(last.value(cell.get())));
    }

    void reuseClearsTheImage()
    {
        TreeProfile tree({}, false);
        Common::ThumbnailCache::Options options;
        options.loopbackHttp = true;
        Common::ThumbnailCache::setOptions(options);
        SlowImageServer server;
        server.routes.insert("/a.png", {0, 200, thumbnailImage(red)});
        NodeItem cell;
        cell.configure("c-a", "A", 1, server.address("/a.png"), NodeType::channel);
        QVERIFY(QTest::qWaitFor([&] { return shownColor(cell) == red; }, 5000));
        cell.prepareForReuse();
        // No events are processed between the reuse and these checks, so both the image and the
        // task must be gone when prepareForReuse returns.
        QVERIFY(cell.thumbnailView->image().isNull());
        QVERIFY(!cell.thumbnailCacheTask);
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// here, after the class.
QTEST_MAIN(tst_NodeItem)
#include "tst_NodeItem.moc"
