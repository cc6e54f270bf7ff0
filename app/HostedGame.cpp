/*
 * Keeps the process's one game in a function-local static, built on first use, then replaced by
 * set().
 */
#include "app/HostedGame.h"

#include <utility>

namespace app {

namespace {
qel::host::Game& registered() {
    static qel::host::Game game;
    return game;
}
}  // namespace

void HostedGame::set(qel::host::Game game) { registered() = std::move(game); }
const qel::host::Game& HostedGame::get() { return registered(); }

}  // namespace app
