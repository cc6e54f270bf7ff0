#pragma once
// The engine's log: each line is a "log" event on the timeline, whatever its level; lines at or above the
// echo level also go to stderr. The game's and the SDK's own lines are debug output; the engine and the
// platform services report what went wrong with them as warnings or errors.

#include <optional>
#include <string_view>

namespace qel::Log {

enum class Level { Debug, Warning, Error };

// A debug line.
void write(std::string_view text);
void write(Level level, std::string_view text);
inline void warning(std::string_view text) { write(Level::Warning, text); }
inline void error(std::string_view text) { write(Level::Error, text); }

// Lines at `level` or above are echoed to standard error; none when empty (the default, kept by tests).
void setEchoLevel(std::optional<Level> level);
std::optional<Level> echoLevel();

}  // namespace qel::Log
