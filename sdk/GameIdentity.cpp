#include "sdk/GameIdentity.h"

namespace {
std::string& storedGameId() {
    static std::string id;
    return id;
}
}  // namespace

const std::string& GameIdentity::gameId() { return storedGameId(); }
void GameIdentity::setGameId(std::string id) { storedGameId() = std::move(id); }
