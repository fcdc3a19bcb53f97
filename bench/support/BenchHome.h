#pragma once

#include "DataGenerator.h"

#include <QApplication>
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

// The generated database of DataGenerator in the home, with the tree built and the channels'
// thumbnails in the cache folder, as for a user who has seen the tree before; nothing goes to
// the network.
GeneratedData openGeneratedUser(const BenchHome& home);

// Pictures of `size` in the thumbnail folder for the ids, as for a user who has seen them before.
void seedThumbnails(const QString& folder, const QStringList& ids, QSize size);

// What a benchmark over the generated user makes first, in the order it must: the headless
// platform, the home, the application, then the opened data.
class GeneratedUserApp {
    struct Headless {
        Headless();
    } _headless;

public:
    GeneratedUserApp(int& argc, char** argv);
    // The registered services go while the application still exists: windows and menus among
    // them must not outlive it.
    ~GeneratedUserApp();
    BenchHome home;
    QApplication app;
    GeneratedData data;
};
