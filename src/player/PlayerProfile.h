#pragma once

class QWebEngineProfile;

namespace quenlark {

// The one web profile of every player: named and persistent, so that a sign-in made inside a
// player and its cookies outlive the process.
class PlayerProfile {
public:
    // Made on first use, with its storage in the application's data folder and its cache in the
    // application's cache folder.
    static QWebEngineProfile* shared();

    static constexpr const char* storageName = "player";
};

} // namespace quenlark
