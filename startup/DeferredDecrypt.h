#pragma once
// A text as it was stored, encrypted with the app's cipher under AGameUtils::Cipher_Passwords, and
// decrypted the first time it is read: a copy pre-loaded on every launch that may never be shown
// costs no key derivation until it is. Where the text is a file read directly, it is read then too.

#include <optional>
#include <string>

class DeferredDecrypt {
public:
    // Replaces what was stored; the next read decrypts it.
    void store(std::string encrypted);
    // Replaces what was stored with the file at `path`, which the next read reads and decrypts (a file
    // that cannot be read then writes "filenotfound" to the log and gives "").
    void storeFile(std::string path);
    // The decrypted text: "" before anything was stored, or when it cannot be decrypted.
    const std::string& text() const;
    void clear();

private:
    std::string encrypted_;
    std::string file_;
    mutable std::optional<std::string> text_;
};
