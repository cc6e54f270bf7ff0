#include "platform/engine/Log.h"

#include <iostream>

#include "platform/engine/Timeline.h"

namespace qel::Log {

namespace {
bool g_echo = false;
}

void write(std::string_view text) {
    record("log", {{"text", text}});
    if (g_echo) std::cerr << text << '\n';
}

void setEcho(bool echo) { g_echo = echo; }

}  // namespace qel::Log
