/*
 * Turns the target channels into plain text, one entry after another, for the clipboard or the
 * sharing menu. Both copy commands go through copy(), which builds its text with getString(),
 * while share() takes finished text from its caller and only finds the row to show the menu at.
 */
#include "edits/ShareAction.h"

#include "toolkit/SharingMenu.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"

#include <common/Report.h>
#include <common/StringBuilder.h>
#include <common/YouTube.h>
#include <data/Repository.h>

#include <QClipboard>
#include <QGuiApplication>

namespace quenlark {

namespace {
void appendEntry(QString& text, const QString& id, const QString& title, bool withTitle)
{
    if (withTitle)
        Common::appendLine(text, title, 1);
    Common::appendLine(text, Common::YouTube::channelURL(id).toString(), 1);
    text += QStringLiteral("\r\n");
}
} // namespace

QString ShareAction::getString(bool withTitle) const
{
    QString text;
    // Nothing is filtered for duplicates here: if the targets hold both a channel and its
    // category, that channel is listed twice.
    for (const NodePtr& node : targetNodes()) {
        if (node->type == NodeType::channel) {
            appendEntry(text, node->id, node->title, withTitle);
            continue;
        }
        // The try block sits inside the loop, so a category that cannot be read is reported and
        // adds nothing, while the other targets are still listed.
        try {
            for (const Data::Channel& channel : _repository->channels.get(node->id, Data::Sort::title, Data::State::active))
                appendEntry(text, channel.id, channel.title, withTitle);
        } catch (const std::exception& error) {
            Common::report(error, QStringLiteral("Quenlark/ShareAction"), QStringLiteral("getString(withTitle:)"));
        }
    }
    return text;
}

void ShareAction::share(const QString& text)
{
    if (!nodeView)
        return;
    // A row of -1 means none.
    int row = nodeView->clickedRow();
    if (row == -1)
        row = nodeView->selectedRow();
    if (row == -1)
        return;
    // A row scrolled out of view has no place to show the menu at.
    TableRowView* rowView = nodeView->rowViewAtRow(row, false);
    if (!rowView)
        return;
    showSharingMenu(text, rowView, rowView->rect());
}

void ShareAction::copy(bool withTitle)
{
    const QString text = getString(withTitle);
    // Returning before clear() keeps the clipboard's present content when there is nothing to
    // copy.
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
