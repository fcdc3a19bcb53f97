#pragma once

// A player without an engine, for the tests of the tabs: it records what the tabs ask of it in
// one log shared by every fake player, as "<call> <video id>".

#include "player/PlayerView.h"
#include "player/TabItem.h"

#include <QStringList>

class FakePlayerView : public quenlark::PlayerView {
public:
    FakePlayerView(const QString& channelId, const QString& videoId, const QString& videoUrl)
        : PlayerView(nullptr), channelId(channelId), videoId(videoId), videoUrl(videoUrl)
    {
        record(QStringLiteral("make"));
    }

    inline static QStringList log;

    QString channelId;
    QString videoId;
    QString videoUrl;
    bool loaded = false;
    bool back = false;
    bool forward = false;

    bool isLoaded() const override { return loaded; }
    void load() override
    {
        loaded = true;
        record(QStringLiteral("load"));
    }
    void stop() override { record(QStringLiteral("stop")); }
    void play() override { record(QStringLiteral("play")); }
    void close() override { record(QStringLiteral("close")); }
    void update(const QString& channel, const QString& video, const QString& url) override
    {
        channelId = channel;
        videoId = video;
        videoUrl = url;
        record(QStringLiteral("update"));
    }
    bool canGoBack() const override { return back; }
    bool canGoForward() const override { return forward; }
    void goBack() override { record(QStringLiteral("back")); }
    void goForward() override { record(QStringLiteral("forward")); }

    // While it lives, every tab makes a fake player, and the log starts empty.
    class Installed {
    public:
        Installed() : _saved(quenlark::TabItem::makePlayer())
        {
            log.clear();
            quenlark::TabItem::makePlayer() = [](const QString& channel, const QString& video, const QString& url) {
                return new FakePlayerView(channel, video, url);
            };
        }
        ~Installed() { quenlark::TabItem::makePlayer() = _saved; }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        quenlark::TabItem::PlayerFactory _saved;
    };

private:
    void record(const QString& call) { log.append(call + QLatin1Char(' ') + videoId); }
};
