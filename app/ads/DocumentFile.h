#pragma once
// A configuration document as qel-ads reads it: plain XML, or the app's encrypted text decrypted with
// the pass phrase; refused above the SDK's size limit, as the game refuses it. "-" reads standard input.

#include <optional>
#include <string>

namespace adstool {

struct DocumentFile {
    std::string path;
    std::string text;  // the plain XML
    bool encrypted = false;
    // An encrypted document whose plain bytes are not UTF-8: the game reads each ill-formed sequence as
    // U+FFFD and parses the rest, and so does qel-ads (`text` holds the replaced text); said as a note.
    bool replacedBytes = false;

    // Throws std::runtime_error with one line naming the file.
    static DocumentFile read(const std::string& path, const std::string& passPhrase);
};

// The first line of `path` ("-": standard input); false with `error` set when it cannot be read or is empty.
bool readPassPhrase(const std::string& path, std::string& passPhrase, std::string& error);

}  // namespace adstool
