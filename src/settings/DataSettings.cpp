/*
 * Gives two folders a pair of buttons each, one copying the path and one opening the folder. Every
 * click asks Common::FileSystem for the path afresh instead of keeping it, so a pane left open
 * uses the folder reported at that moment. The captions and copy buttons form the rows of the
 * layout, and the open buttons are then attached to the copy buttons by constraints.
 */
#include "settings/DataSettings.h"

#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <common/FileSystem.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPushButton>
#include <QUrl>

namespace quenlark {

namespace {

// Uses the standard clipboard, the one an ordinary paste reads, not the X11 mouse selection.
void copyPath(const QString& path)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(path);
}

void openFolder(const QString& path)
{
    // fromLocalFile treats the text as a path, so a # in a folder name stays part of the name
    // instead of starting a URL fragment.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

NSLabel* caption(const QString& text)
{
    return new NSLabel(text, 13, QFont::Normal, QColor());
}

} // namespace

DataSettings::DataSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("User Data"))),
      appTitleLabel(caption(QStringLiteral("Application Folder"))),
      copyAppFolderButton(makeButton(QStringLiteral("Copy path to clipboard"))),
      openAppFolderButton(makeButton(QStringLiteral("Open app folder"))),
      userTitleLabel(caption(QStringLiteral("Current User Folder"))),
      copyUserFolderButton(makeButton(QStringLiteral("Copy path to clipboard"))),
      openUserFolderButton(makeButton(QStringLiteral("Open user folder")))
{
}

void DataSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {appTitleLabel, firstGap}, {copyAppFolderButton, itemGap, 0, buttonHeight},
                {userTitleLabel, groupGap}, {copyUserFolderButton, itemGap, 0, buttonHeight}});
    // Each open button stands beside its copy button.
    for (auto [open, copy] : {std::pair{openAppFolderButton, copyAppFolderButton}, std::pair{openUserFolderButton, copyUserFolderButton}}) {
        // The open buttons are not among the rows given to layoutRows, so they get their parent
        // here. In Qt, setParent hides a widget, hence the show that follows.
        open->setParent(view());
        open->show();
        // Ties the two tops together with factor 1 and offset 0; wherever layoutRows puts the copy
        // button, its partner stays level with it.
        Constraint::make(open, Constraint::Attribute::top, Constraint::Relation::equal, copy, Constraint::Attribute::top, 1, 0);
        pinHeight(open, buttonHeight);
        pinLeft(open, copy, 8);
    }
    connect(copyAppFolderButton, &QPushButton::clicked, this, &DataSettings::copyAppFolderPathClick);
    connect(openAppFolderButton, &QPushButton::clicked, this, &DataSettings::openAppFolderClick);
    connect(copyUserFolderButton, &QPushButton::clicked, this, &DataSettings::copyUserFolderPathClick);
    connect(openUserFolderButton, &QPushButton::clicked, this, &DataSettings::openUserFolderClick);
}

void DataSettings::copyAppFolderPathClick()
{
    copyPath(Common::FileSystem::applicationFolder());
}

void DataSettings::openAppFolderClick()
{
    openFolder(Common::FileSystem::applicationFolder());
}

void DataSettings::copyUserFolderPathClick()
{
    copyPath(Common::FileSystem::userFolder());
}

void DataSettings::openUserFolderClick()
{
    openFolder(Common::FileSystem::userFolder());
}

} // namespace quenlark
