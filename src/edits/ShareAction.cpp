#include "edits/ShareAction.h"

#include <common/Report.h>
#include <common/YouTube.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>

namespace quenlark {

QString ShareAction::getString(bool withTitle) const
{
    QStringList ids;
    for (const NodePtr& node : targetNodes()) {
        if (node->type == NodeType::channel)
            ids.append(node->id);
        else
            ids.append(_schema->descendants(node->id, Data::SchemaFilter::channels));
    }
    if (ids.isEmpty())
        return {};
    QHash<QString, QString> titles;
    if (withTitle) {
        try {
            for (const Data::Channel& channel : _repository->channels.getIds(ids, Data::Sort::none, Data::State::all))
                titles.insert(channel.id, channel.title);
        } catch (const std::exception& error) {
            Common::report(error, QStringLiteral("Quenlark/ShareAction"), QStringLiteral("getString(withTitle:)"));
        }
    }
    QString text;
    for (const QString& id : ids) {
        if (withTitle)
            text += titles.value(id) + QLatin1Char('\n');
        text += Common::YouTube::channelURL(id).toString() + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

void ShareAction::share(const QString&) {}

void ShareAction::copy(bool withTitle)
{
    const QString text = getString(withTitle);
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
}

void ShareAction::copyWithoutTitle()
{
    copy(false);
}

void ShareAction::copyWithTitle()
{
    copy(true);
}

} // namespace quenlark
