#include <QtTest>

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "mainwindow/MenuBuilder.h"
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
            if (submenu->title() != item->text())
                line += QStringLiteral(" !titled ") + submenu->title();
            if (const auto* own = qobject_cast<const Menu*>(submenu); own && own->delegate())
                line += QStringLiteral(" !delegate");
            lines.append(line);
            lines.append(describe(submenu, indent + QStringLiteral("  ")));
            continue;
        }
        lines.append(line);
    }
    return lines;
}

QString item(const QString& title, const QString& action, const QString& identifier = {})
{
    QString line = QLatin1Char('"') + title + QStringLiteral("\" ") + action;
    if (!identifier.isEmpty())
        line += QStringLiteral(" #") + identifier;
    return line;
}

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
    lines << submenu("Copy Subscriptions", {item("With Title", "copyWithTitle"), item("Without Title", "copyWithoutTitle")})
          << submenu("Share Subscriptions",
                     {item("With Title", "shareWithTitle"), item("Without Title", "shareWithoutTitle")});
    return lines;
}

QAction* itemAt(QMenu* menu, const QStringList& path)
{
    for (QAction* action : menu->actions()) {
        if (action->text() != path.first())
            continue;
        if (path.size() == 1)
            return action;
        return action->menu() ? itemAt(action->menu(), path.mid(1)) : nullptr;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Builder)
Q_DECLARE_METATYPE(WindowLayout)
Q_DECLARE_METATYPE(ChannelSortMode)

class tst_ContextMenus : public QObject {
    Q_OBJECT

private slots:
    // Titles, actions, identifiers and order of the menus.
    void menus_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("mixed menu") << Builder(&MenuBuilder::mixedMenu) << outlineMenu(true, true);
        QTest::newRow("channel menu") << Builder(&MenuBuilder::channelMenu) << outlineMenu(false, true);
        QTest::newRow("category menu") << Builder(&MenuBuilder::folderMenu) << outlineMenu(true, false);
    }

    void menus()
    {
        QFETCH(Builder, build);
        QFETCH(QStringList, expected);
        std::unique_ptr<Menu> menu(build());
        QCOMPARE(describe(menu.get()), expected);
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
        TreeProfile tree;
        channelSort = ChannelSortMode::title;
        Layout shown{layout};
        PlainOutlineView* view = outline == QLatin1String("mixed") ? shown.mixedOutline()
            : outline == QLatin1String("folder")                   ? shown.folderOutline()
                                                                   : shown.channelOutline();
        auto& schema = Common::Container::resolve<Data::Schema>();
        QVERIFY(schema.videoCount() > 0);
        QVERIFY(view->menu());
        QAction* chosen = itemAt(view->menu(), path);
        QVERIFY(chosen);
        chosen->trigger();
        QCOMPARE(channelSort.wrappedValue(), sortAfter);
        QCOMPARE(schema.videoCount() == 0, allWatched);
    }
};

QTEST_MAIN(tst_ContextMenus)
#include "tst_ContextMenus.moc"
