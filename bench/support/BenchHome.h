#pragma once

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

// A benchmark's own home: settings, data and cache folders in a temporary directory, and the
// application's settings and services registered as at launch. Make it before the QApplication
// (the folders are taken from the environment then) and call open() after.
class BenchHome {
public:
    BenchHome();
    void open();
    QString path() const { return _dir.path(); }

private:
    QTemporaryDir _dir;
};

// Pictures of `size` in the thumbnail folder for the ids, as for a user who has seen them before.
void seedThumbnails(const QString& folder, const QStringList& ids, QSize size);
