#pragma once
// Who the game carrying the SDK is: the prefix of its variant's asset files, which the first scenes store
// under "GameId". Set by the game before its first app run; a setting of the game's build, not state of
// one app run, so StaticReset leaves it alone (as it leaves the platform's app identifier).

#include <string>

class GameIdentity {
public:
    // "" until the game sets one: asset files are then looked up by their plain names.
    static const std::string& gameId();
    static void setGameId(std::string id);
};
