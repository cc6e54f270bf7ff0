#include "platform/engine/Log.h"

#include <iostream>

#include "platform/engine/Timeline.h"

namespace qel::Log {

namespace {
std::optional<Level> g_echo;
}

void write(std::string_view text) { write(Level::Debug, text); }

void write(Level level, std::string_view text) {
    // The timeline keeps every line in the same shape, so runs stay comparable whatever the echo does.
    record("log", {{"text", text}});
    if (g_echo && level >= *g_echo) std::cerr << text << '\n';
}

void setEchoLevel(std::optional<Level> level) { g_echo = level; }

std::optional<Level> echoLevel() { return g_echo; }

}  // namespace qel::Log
