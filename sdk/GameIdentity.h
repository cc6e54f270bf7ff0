#pragma once
// Who the game carrying the SDK is (qel::ads::setIdentity): the prefix of its variant's asset files,
// which the first scenes store under "GameId", and the pass phrase of its encrypted texts. Settings of
// the game's build, not state of one app run, so StaticReset leaves them alone (as it leaves the
// platform's app identifier, which holds the game's package name).

#include <string>

class GameIdentity {
public:
    // "" until the game sets one: asset files are then looked up by their plain names.
    static const std::string& gameId();
    static void setGameId(std::string id);
    // The game's, else the build setting QEL_CIPHER_PASSWORDS of this SDK. Never logged.
    static const std::string& passPhrase();
    static void setPassPhrase(std::string phrase);
};
