#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include <functional>

class QCoreApplication;
class QWidget;

// The options every screenshot harness takes beside its own: --dark and --screenshot <file>, and
// the grab that ends a screenshot run.
class HarnessOptions {
public:
    // Before QApplication exists: a fresh profile for the process and, for a harness that shows
    // web players, the engine headless-ready with its traffic through the loopback proxy.
    enum class Engine { none, proxied };
    static void prepareProcess(Engine engine = Engine::none);

    explicit HarnessOptions(const QList<QCommandLineOption>& own = {});

    // Parses the application's arguments; --help and unknown options end the process.
    void process(const QCoreApplication& application);

    bool isSet(const QCommandLineOption& option) const { return _parser.isSet(option); }
    QString value(const QCommandLineOption& option) const { return _parser.value(option); }
    bool dark() const { return _parser.isSet(_dark); }
    bool screenshot() const { return _parser.isSet(_screenshot); }

    // With --screenshot: once `settled` holds (asked every 100 ms, at most `timeoutMs` long) and
    // `graceMs` more have passed, grabs the window into the file and quits the application, with
    // status 0 when the file was written. Without it nothing happens.
    void grabWhen(QWidget* window, std::function<bool()> settled, int graceMs = 200, int timeoutMs = 8000) const;
    // The same after a fixed wait.
    void grabAfter(QWidget* window, int msecs) const;

private:
    QCommandLineParser _parser;
    const QCommandLineOption _screenshot;
    const QCommandLineOption _dark;
};
