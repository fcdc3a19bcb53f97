#pragma once

// What the benchmarks of the web player share (they link the tests' support): the process set
// up for the engine, a local watch page under YouTube's real host name, and timed rounds.

#include "EngineProcesses.h"

#include "support/ConnectProxy.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

#include <unistd.h>

// Before QApplication exists: headless, a fresh profile, the traffic through the loopback proxy.
inline void prepareEngineProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TempProfile::isolateProcess();
    ConnectProxy::prepareProcess();
}

// https://www.youtube.com/watch from a loopback server, for as long as it lives.
class LocalWatchPage {
public:
    LocalWatchPage() : _proxy(serve(_server)) {}

private:
    static quint16 serve(LoopbackServer& server)
    {
        static const QByteArray page = "<!doctype html><html><head><title>Watch</title></head><body>"
                                       "<video width=\"640\" height=\"360\"></video><p>A local watch page.</p></body></html>";
        server.route(QStringLiteral("/watch"), LoopbackServer::Response::ok(page, "text/html"));
        return server.port();
    }

    LoopbackServer _server;
    ConnectProxy _proxy;
};

// Each round's milliseconds, as the benchmark's manual time and into `samples`; what a round
// left for deletion goes before the next.
inline void timeRounds(benchmark::State& state, std::vector<double>& samples, const std::function<double()>& round)
{
    for (auto _ : state) {
        const double ms = round();
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The memory once the engine has had a second to settle.
inline double settledResidentMB()
{
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    return residentMB();
}
