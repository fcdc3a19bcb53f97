/*
 * Checks the context menus as built, as opened and as used. describe turns a built menu into lines
 * of text, which are compared with lines put together by item, submenu and outlineMenu, so both
 * sides must write the same format. The menus test then opens each menu and checks the minimum
 * width set by the delegate that the menus share, a value that depends on how many openings came
 * before. The other tests replace that delegate with a Recorder and trigger installed items on
 * live outlines to see their effect on settings and database.
 */
#include <QtTest>

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "mainwindow/MenuBuilder.h"
#include "mainwindow/MenuDelegate.h"
#include "shared/Settings.h"
#include "toolkit/Menu.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <common/Container.h>
#include <data/Schema.h>

#include <functional>
#include <memory>

using namespace quenlark;
using namespace tree_test;

namespace {

using Builder = std::function<Menu*()>;

// One line per item: the title in quotes (trailing blanks show), the action, "#" and the
// identifier when there is one, and anything an item of these menus must not have. A submenu's
// items follow its line, indented.
QStringList describe(const QMenu* menu, const QString& indent = {})
{
    QStringList lines;
    for (const QAction* item : menu->actions()) {
        // Separators are handled first and end the step, so none of the checks for ordinary items
        // apply to them.
        if (item->isSeparator()) {
            lines.append(indent + QStringLiteral("---"));
            continue;
        }
        QString line = indent + QLatin1Char('"') + item->text() + QLatin1Char('"');
        if (const QString action = Menu::action(item); !action.isEmpty())
            line += QLatin1Char(' ') + action;
        if (!item->objectName().isEmpty())
            line += QStringLiteral(" #") + item->objectName();
        if (!item->icon().isNull())
            line += QStringLiteral(" !icon");
        if (item->isCheckable())
            line += QStringLiteral(" !state");
        if (!item->shortcut().isEmpty())
            line += QStringLiteral(" !key");
        if (!item->isEnabled())
            line += QStringLiteral(" !disabled");
        if (const QMenu* submenu = item->menu()) {
            line += QStringLiteral(" >");
            // A submenu's title is stored apart from the text of the item that opens it; the two
            // are expected to agree.
            if (submenu->title() != item->text())
                line += QStringLiteral(" !titled ") + submenu->title();
            // Only the top menu may have a delegate. One on a submenu would react to the submenu's
            // own openings and upset the widths counted in menus.
            if (const auto* own = qobject_cast<const Menu*>(submenu); own && own->delegate())
                line += QStringLiteral(" !delegate");
            lines.append(line);
            // Each level adds two blanks, the same two that submenu puts before its lines.
            lines.append(describe(submenu, indent + QStringLiteral("  ")));
            continue;
        }
        lines.append(line);
    }
    return lines;
}

// The action must not be empty: the blank before it is written in any case, while describe leaves
// it out for an item without an action.
QString item(const QString& title, const QString& action, const QString& identifier = {})
{
    QString line = QLatin1Char('"') + title + QStringLiteral("\" ") + action;
    if (!identifier.isEmpty())
        line += QStringLiteral(" #") + identifier;
    return line;
}

// The heading has no action between title and arrow, so an action on the item that opens the
// submenu would show up as a difference.
QStringList submenu(const QString& title, const QStringList& items)
{
    QStringList lines{QLatin1Char('"') + title + QStringLiteral("\" >")};
    for (const QString& line : items)
        lines.append(QStringLiteral("  ") + line);
    return lines;
}

const QString separator = QStringLiteral("---");

// The outline menus share one plan; each leaves out some of its items.
QStringList outlineMenu(bool createAndRename, bool sort)
{
    QStringList lines{item("Mark All", "markAll"), item("Mark Selected", "markSelected"), separator};
    if (createAndRename)
        lines << item("Create", "create") << item("Rename", "rename");
    lines << item("Remove", "remove") << separator << item("Cut", "cut") << item("Paste", "paste") << separator
          << item("Undo", "undo") << item("Redo", "redo") << separator;
    if (sort)
        lines << submenu("Sort Subscriptions", {item("By Title", "sortByTitle"), item("By Subscribed", "sortByDate")});
    // Streaming a list into a list appends its lines one by one, so the submenus end up flat and
    // indented, as describe returns them.
    lines << submenu("Copy Subscriptions", {item("With Title", "copyWithTitle"), item("Without Title", "copyWithoutTitle")})
          << submenu("Share Subscriptions",
                     {item("With Title", "shareWithTitle"), item("Without Title", "shareWithoutTitle")});
    return lines;
}

// Follows the titles down one menu level per step. For "Sort Subscriptions", "By Title" it finds
// the first title here, then calls itself on that submenu with only "By Title" left. The path must
// not be empty, and titles must match exactly.
QAction* itemAt(QMenu* menu, const QStringList& path)
{
    for (QAction* action : menu->actions()) {
        if (action->text() != path.first())
            continue;
        if (path.size() == 1)
            return action;
        // Only the first item with a matching title is followed; a second one of the same name is
        // not tried when the path breaks off below the first.
        return action->menu() ? itemAt(action->menu(), path.mid(1)) : nullptr;
    }
    return nullptr;
}

// QObject has to be the first base for moc to accept the class.
class Recorder : public QObject, public NSMenuDelegate {
public:
    QStringList calls;
    void menuWillOpen(Menu*) override { calls.append(QStringLiteral("open")); }
    void menuDidClose(Menu*) override { calls.append(QStringLiteral("close")); }
};

} // namespace

// Lets QTest store these types in data columns. The macro specializes a Qt template, so it has to
// stand at global scope, before the test class uses the types.
Q_DECLARE_METATYPE(Builder)
Q_DECLARE_METATYPE(WindowLayout)
Q_DECLARE_METATYPE(ChannelSortMode)

class tst_ContextMenus : public QObject {
    Q_OBJECT

private slots:
    // Titles, actions, identifiers and order of the five menus, and the minimum width each gets
    // when it opens: the shared delegate narrows it at every opening of any menu but the tab
    // menu, counted together (the rows run in order), and leaves submenus alone.
    void menus_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<double>("width"); // 0: the platform's own

        const QStringList tab = QStringList{item("Close Tab", "close_command", "closeTab")}
            + submenu("Close Multiple Tabs",
                      {item("Close All Tabs", "close_all_command", "closeAllTab"),
                       item("Close Tabs to Left", "close_left_command", "closeTabsLeft"),
                       item("Close Tabs to Right", "close_right_command", "closeTabsRight"),
                       item("Close Other Tabs", "close_other_command", "closeOtherTabs")})
            + QStringList{separator,
                          item("Back", "backward_command", "back"),
                          item("Forward", "forward_command", "forward"),
                          separator,
                          item("Open In Browser", "open_in_browser_command", "openBrowser"),
                          item("Find Subscriptions", "find_channel_command", "findChannel"),
                          item("Generate QR Code", "generate_qr_code_command", "qrCode"),
                          item("Copy Url", "copy_video_url_command", "copyURL")};
        // The blanks that end "Open In New Tab " and "Copy Video " are part of the expected
        // titles; trimming them here makes the row fail.
        const QStringList video{
            item("Open In New Tab ", "openNew"), item("Open in Default Browser", "openBrowser"), separator,
            item("Mark as Watched", "markWatched"), item("Mark as Unwatched", "markUnwatched"), separator,
            item("Copy Video ", "copyWithTitle"), item("Share Video", "shareWithTitle"), separator,
            item("Find Subscriptions", "findChannel"), item("Open Channel", "openChannel"),
            item("Generate QR Code", "generateQRCode"),
        };
        const QStringList channel = outlineMenu(false, true);

        QTest::newRow("tab menu") << Builder(&MenuBuilder::tabMenu) << tab << false << 0.0;
        // The expected widths fall by 0.001 with each opening through the shared delegate: 174.999
        // for the first and 174.995 for the fifth, which opens the channel menu a second time.
        // Adding, removing or moving a shared row shifts the widths of those after it, and running
        // one row alone changes its count. The tab menu above is not counted.
        QTest::newRow("mixed menu, first opened") << Builder(&MenuBuilder::mixedMenu) << outlineMenu(true, true)
                                                  << true << 174.999;
        QTest::newRow("channel menu, second") << Builder(&MenuBuilder::channelMenu) << channel << true << 174.998;
        QTest::newRow("category menu") << Builder(&MenuBuilder::folderMenu) << outlineMenu(true, false) << true
                                       << 174.997;
        QTest::newRow("video menu") << Builder(&MenuBuilder::videoMenu) << video << true << 174.996;
        QTest::newRow("channel menu again") << Builder(&MenuBuilder::channelMenu) << channel << true << 174.995;
    }

    void menus()
    {
        QFETCH(Builder, build);
        QFETCH(QStringList, expected);
        QFETCH(bool, shared);
        QFETCH(double, width);
        // The builders hand back a bare pointer, and the test takes ownership so that the menu is
        // gone before the next row.
        std::unique_ptr<Menu> menu(build());
        QCOMPARE(describe(menu.get()), expected);
        NSMenuDelegate* delegate = shared ? MenuBuilder::menuDelegate() : nullptr;
        QCOMPARE(menu->delegate(), delegate);

        menu->popup(QPoint(0, 0));
        QVERIFY(menu->isVisible());
        // The fraction shows the narrowing, which whole pixels cannot: 174.999 and 174.995 both
        // round up to 175 in the next comparison.
        QCOMPARE(menu->minimumWidthF(), width);
        QCOMPARE(menu->minimumWidth(), qCeil(width));
        QVERIFY(menu->width() >= qCeil(width));
        menu->close();
        // Opening a submenu moves no width: the next row would show it.
        for (QMenu* sub : menu->findChildren<QMenu*>()) {
            sub->popup(QPoint(0, 0));
            QCOMPARE(sub->minimumWidth(), 0);
            sub->close();
        }
    }

    // The video list puts itself in the shared delegate's place, as a QObject the menu holds
    // weakly: it hears the opening and the closing, the shared width stays, and once it is gone
    // the menu opens without calling it.
    void ownDelegateReplacesTheShared()
    {
        std::unique_ptr<Menu> menu(MenuBuilder::videoMenu());
        auto owner = std::make_unique<Recorder>();
        menu->setDelegate(owner.get());
        // Read here and not written as a number, because the value depends on how many menus were
        // opened earlier in the run.
        const double shared = MenuBuilder::menuDelegate()->width;

        menu->popup(QPoint(0, 0));
        QCOMPARE(owner->calls, QStringList{"open"});
        menu->close();
        QCOMPARE(owner->calls, (QStringList{"open", "close"}));
        QCOMPARE(MenuBuilder::menuDelegate()->width, shared);
        // The shared delegate is what sets a minimum width at opening, so a menu that has another
        // delegate keeps 0.
        QCOMPARE(menu->minimumWidth(), 0);

        // Destroys the delegate while the menu lives on. The menu must then report none, and the
        // opening below must not call the destroyed object.
        owner.reset();
        QCOMPARE(menu->delegate(), nullptr);
        menu->popup(QPoint(0, 0));
        QVERIFY(menu->isVisible());
        menu->close();
    }

    // The items of an outline's installed menu reach that outline's controller by their action.
    void outlinesAnswerTheirMenus_data()
    {
        QTest::addColumn<WindowLayout>("layout");
        QTest::addColumn<QString>("outline"); // "mixed", "folder" or "channel"
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<ChannelSortMode>("sortAfter");
        QTest::addColumn<bool>("allWatched");
        const QStringList byTitle{"Sort Subscriptions", "By Title"};
        const QStringList byDate{"Sort Subscriptions", "By Subscribed"};
        const QStringList markAll{"Mark All"};
        // Each row expects one effect and the absence of the other: By Subscribed changes the sort
        // mode and leaves videos to watch, while Mark All leaves the sort mode at title and brings
        // the count to 0.
        QTest::newRow("mixed tree: By Subscribed") << WindowLayout::double_ << "mixed" << byDate
                                                    << ChannelSortMode::subscribed << false;
        QTest::newRow("mixed tree: Mark All") << WindowLayout::double_ << "mixed" << markAll
                                               << ChannelSortMode::title << true;
        QTest::newRow("channel list: By Subscribed") << WindowLayout::triple << "channel" << byDate
                                                      << ChannelSortMode::subscribed << false;
        QTest::newRow("channel list: Mark All") << WindowLayout::triple << "channel" << markAll
                                                 << ChannelSortMode::title << true;
        QTest::newRow("category tree: Mark All") << WindowLayout::triple << "folder" << markAll
                                                  << ChannelSortMode::title << true;
    }

    void outlinesAnswerTheirMenus()
    {
        QFETCH(WindowLayout, layout);
        QFETCH(QString, outline);
        QFETCH(QStringList, path);
        QFETCH(ChannelSortMode, sortAfter);
        QFETCH(bool, allWatched);
        // Declared before the layout, so the outlines are destroyed first and the profile outlives
        // them.
        TreeProfile tree;
        // The known start makes both outcomes visible: By Subscribed has to move away from title,
        // and Mark All has to leave it.
        channelSort = ChannelSortMode::title;
        Layout shown{layout};
        PlainOutlineView* view = outline == QLatin1String("mixed") ? shown.mixedOutline()
            : outline == QLatin1String("folder")                   ? shown.folderOutline()
                                                                   : shown.channelOutline();
        auto& schema = Common::Container::resolve<Data::Schema>();
        // Without a video to begin with, the count would be 0 at the end even if Mark All did
        // nothing.
        QVERIFY(schema.videoCount() > 0);
        QVERIFY(view->menu());
        QAction* chosen = itemAt(view->menu(), path);
        QVERIFY(chosen);
        // Fires the item without opening the menu, so the shared delegate's width is not touched;
        // what is tested is the way from the action to the controller.
        chosen->trigger();
        QCOMPARE(channelSort.wrappedValue(), sortAfter);
        QCOMPARE(schema.videoCount() == 0, allWatched);
    }
};

QTEST_MAIN(tst_ContextMenus)
#include "tst_ContextMenus.moc"
