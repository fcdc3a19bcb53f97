/*
 * Shows the disk space taken by the two thumbnail folders and empties them on request. Sizes are
 * measured when the pane loads and again after each clearing. Measuring looks one level deep,
 * while clearing hands each entry to removeEntry, which by default takes subfolders with their
 * contents. Nothing is removed until ownFolder has resolved the folder to a path below one of the
 * application's roots.
 */
#include "settings/CacheSettings.h"

#include "toolkit/NSLabel.h"

#include <common/FileSystem.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>

#include <sys/stat.h>

namespace quenlark {

namespace {

// Hidden and system entries count too, and leaving out the dot entries keeps a clearing from
// reaching the folder itself or its parent.
const QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QString sizeText(double bytes)
{
    // SI units go by thousands, so 1500000 bytes read as 1.50 MB in an English locale.
    return QLocale().formattedDataSize(qint64(bytes), 2, QLocale::DataSizeSIFormat);
}

} // namespace

CacheSettings::CacheSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Application Cache"))),
      videoLabel(new NSLabel(QStringLiteral("Video thumbnail cache: 0 Kb"), 13, QFont::Normal, QColor())),
      channelLabel(new NSLabel(QStringLiteral("Subscription thumbnail cache: 0 Kb"), 13, QFont::Normal, QColor())),
      clearButton(makeButton(QStringLiteral("Clear video & channel thumbnail cache")))
{
}

void CacheSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {videoLabel, firstGap}, {channelLabel, 5}, {clearButton, 10, 0, buttonHeight}});
    connect(clearButton, &QPushButton::clicked, this, &CacheSettings::clearButtonClick);
    showSizes();
}

void CacheSettings::showSizes()
{
    videoLabel->setText(QStringLiteral("Video thumbnail cache: ") + sizeText(directorySize(Common::FileSystem::videoThumbnails())));
    channelLabel->setText(QStringLiteral("Channel thumbnail cache: ") +
                          sizeText(directorySize(Common::FileSystem::channelThumbnails())));
}

double CacheSettings::directorySize(const QString& folder)
{
    double sum = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(everyEntry, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // isDir follows links, so a link to a folder passes it as well; the second test keeps that
        // link in the sum.
        if (entry.isDir() && !entry.isSymLink())
            continue;
        struct stat status {};
        // lstat describes a link itself, and an entry that has vanished since the listing is
        // skipped.
        if (::lstat(QFile::encodeName(entry.absoluteFilePath()).constData(), &status) != 0)
            continue;
        // On Linux st_blocks counts 512-byte units: a 100-byte file held in one 4096-byte block
        // has 8 of them and adds 4096.
        sum += double(status.st_blocks) * 512;
    }
    return sum;
}

QString CacheSettings::ownFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return {};
    // The canonical path is empty for a folder that does not exist, which is then refused.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty())
        return {};
    for (const QString& root : {Common::FileSystem::applicationFolder(), Common::FileSystem::cacheFolder()}) {
        const QString ownRoot = QFileInfo(root).canonicalFilePath();
        // The added slash demands a path strictly below the root: with root /a/app, /a/app/x
        // passes while /a/app and /a/app2 do not.
        if (!ownRoot.isEmpty() && real.startsWith(ownRoot + QLatin1Char('/')))
            return real;
    }
    return {};
}

bool CacheSettings::remove(const QFileInfo& entry)
{
    // A link to a folder must fall through to QFile::remove, which deletes the link and leaves its
    // target.
    if (entry.isDir() && !entry.isSymLink())
        return QDir(entry.absoluteFilePath()).removeRecursively();
    return QFile::remove(entry.absoluteFilePath());
}

void CacheSettings::clearDirectory(const QString& folder) const
{
    const QString real = ownFolder(folder);
    if (real.isEmpty())
        return;
    const QFileInfoList entries = QDir(real).entryInfoList(everyEntry, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (!removeEntry(entry))
            return;
}

// Rows already on screen keep the thumbnails they show.
void CacheSettings::clearButtonClick()
{
    // A failure in the first folder does not keep the second from being tried, and showSizes then
    // measures whatever is left.
    clearDirectory(Common::FileSystem::videoThumbnails());
    clearDirectory(Common::FileSystem::channelThumbnails());
    showSizes();
}

} // namespace quenlark
