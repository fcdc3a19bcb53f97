#include <QtTest>

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "mainwindow/MenuBuilder.h"
#include "shared/Settings.h"
#include "toolkit/Menu.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <common/Container.h>
#include <data/Schema.h>


using namespace quenlark;
using namespace tree_test;

namespace {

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

Q_DECLARE_METATYPE(WindowLayout)
Q_DECLARE_METATYPE(ChannelSortMode)

class tst_ContextMenus : public QObject {
    Q_OBJECT

private slots:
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
