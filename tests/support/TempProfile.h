#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QByteArray>
#include <QHash>
#include <memory>

// A fresh home for one test case: settings, data, cache and runtime folders in a temporary
// directory and an in-memory token store, so that no test reads or writes a real user's files
// or keyring. Construct one at the start of
// every test case (or in init()); the destructor restores the environment and removes the folder.
class TempProfile {
public:
    TempProfile();
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    QString root() const { return _dir.path(); }
    QString configFolder() const;
    QString dataFolder() const;
    QString cacheFolder() const;
    QString runtimeFolder() const;

    // Points the process at fresh folders once, before QApplication exists (call from main).
    static void isolateProcess();

private:
    QTemporaryDir _dir;
    QHash<QByteArray, QByteArray> _saved;
};
