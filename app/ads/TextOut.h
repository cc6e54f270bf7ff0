#pragma once
// What qel-ads writes for people and programs: text that is always valid UTF-8 (a document, a file
// name or a value may hold any bytes; each ill-formed sequence is written as U+FFFD), JSON dumped the
// same way, and command lines quoted for a POSIX shell.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace adstool {

std::string validUtf8(std::string_view text);
// `indent` as nlohmann's dump: -1 on one line.
std::string dumpJson(const nlohmann::ordered_json& value, int indent = 2);
std::string dumpJson(const nlohmann::json& value, int indent = 2);
// One argument as a shell reads it back unchanged: left bare when it holds only safe characters,
// else in single quotes (a quote inside as '\'').
std::string shellQuote(std::string_view argument);

}  // namespace adstool
