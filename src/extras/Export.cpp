/*
 * Turns the active channels into a numbered list and offers it for saving. text() reads the
 * repository and formats every entry, and exportAs() picks the panel title and file name that
 * match the format.
 */
#include "extras/Export.h"

#include "toolkit/Dialogs.h"

#include <common/Container.h>
#include <common/Report.h>
#include <common/StringBuilder.h>
#include <common/YouTube.h>
#include <data/Repository.h>

namespace quenlark::Export {

QString text(bool markdown)
{
    const auto& repository = Common::Container::resolve<Data::Repository>();
    const QList<Data::Channel> channels = repository.channels.get(Data::Sort::date, Data::State::active);
    QString result;
    int number = 0;
    for (const Data::Channel& channel : channels) {
        // Numbers start at 1. A third channel titled Foo gives "3. [Foo](address)" in Markdown, or
        // "3. Foo" and then the address as plain text.
        const QString n = QString::number(++number);
        const QString address = Common::YouTube::channelURL(channel.id).toString();
        if (markdown) {
            Common::appendLine(result, n + QStringLiteral(". [") + channel.title + QStringLiteral("](") + address + QLatin1Char(')'), 1);
        } else {
            Common::appendLine(result, n + QStringLiteral(". ") + channel.title, 1);
            Common::appendLine(result, address, 1);
        }
        result.append(QStringLiteral("\r\n"));
    }
    return result;
}

void exportAs(bool markdown)
{
    QString list;
    try {
        // The whole list is built before a panel opens, so a store error ends here. With no active
        // channels the list is empty and the panel still opens.
        list = text(markdown);
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/Export"), QStringLiteral("export(as:)"));
        return;
    }
    if (markdown)
        Dialogs::saveText(QStringLiteral("Export Subscriptions as MARKDOWN"), list, QStringLiteral("Subscriptions.md"));
    else
        Dialogs::saveText(QStringLiteral("Export Subscriptions as TEXT"), list, QStringLiteral("Subscriptions.txt"));
}

} // namespace quenlark::Export
