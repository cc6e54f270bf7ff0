#pragma once
// The engine's log: each line is a "log" event on the timeline and, when echo is on, goes to stderr.

#include <string>
#include <string_view>

namespace qel::Log {

void write(std::string_view text);
// Echo to standard error (the desktop host turns it on; tests and headless runs keep it off).
void setEcho(bool echo);

}  // namespace qel::Log
