#pragma once
// A text as it was stored, encrypted with the app's cipher under AGameUtils::Cipher_Passwords, and
// decrypted the first time it is read: a copy pre-loaded on every launch that may never be shown
// costs no key derivation until it is.

#include <optional>
#include <string>

class DeferredDecrypt {
public:
    // Replaces what was stored; the next read decrypts it.
    void store(std::string encrypted);
    // The decrypted text: "" before anything was stored, or when it cannot be decrypted.
    const std::string& text() const;
    void clear();

private:
    std::string encrypted_;
    mutable std::optional<std::string> text_;
};
