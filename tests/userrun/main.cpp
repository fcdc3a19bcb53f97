// Starts the application in a fresh profile with Google and YouTube served by the loopback
// fakes: the browser's consent is answered at once, so "Sign in" signs in and the first download
// fetches the model account below. The fakes' addresses are printed for scripts.
#include "core/AppDelegate.h"
#include "core/Authentication.h"

#include "support/FakeGoogle.h"
#include "support/FakeYouTube.h"
#include "support/TempProfile.h"

#include <auth/TokenStore.h>

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cstdio>

namespace {

const char* const names[] = {"Cooking at Home", "Deep Space Lectures", "Garden Weekly", "Jazz Standards",
                             "Linux Tips", "Mountain Biking", "Old Maps", "Piano Lessons", "Retro Games",
                             "Woodworking Basics"};

void fillAccount(FakeYouTube& youtube, int count)
{
    for (int i = 0; i < count; ++i) {
        auto& channel = youtube.addChannel(0);
        const int n = int(std::size(names));
        channel.title = i < n ? QString::fromLatin1(names[i]) : QStringLiteral("%1 %2").arg(QString::fromLatin1(names[i % n])).arg(i / n + 1);
        for (int v = 0; v < 3 + i % 9; ++v)
            youtube.addVideo(channel);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    TempProfile::isolateProcess();
    QApplication application(argc, argv);
    Auth::TokenStore::setShared(std::make_shared<Auth::MemoryTokenStore>());

    FakeGoogle google;
    google.start();
    FakeYouTube youtube;
    youtube.mount(google.server());
    youtube.authorize = [&google](const LoopbackServer::Request& request) { return google.isAuthorized(request); };
    fillAccount(youtube, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 25);
    google.configureAuth();
    youtube.configure();

    // The "browser": follows the consent page's redirect to the application's loopback listener.
    QNetworkAccessManager browser;
    quenlark::Authentication::setBrowser([&browser](const QUrl& url) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = browser.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    });
    std::printf("google %s\n", qPrintable(google.baseUrl().toString()));
    std::fflush(stdout);
    return quenlark::runApplication(application);
}
