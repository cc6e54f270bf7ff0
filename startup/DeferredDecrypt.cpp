/*
 * Holds either an encrypted text or the path of a file with one, and decrypts it at the first
 * text() call. The result is cached until store(), storeFile() or clear() drops it.
 */
#include "startup/DeferredDecrypt.h"

#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

void DeferredDecrypt::store(std::string encrypted) {
    encrypted_ = std::move(encrypted);
    file_.clear();
    text_.reset();
}

void DeferredDecrypt::storeFile(std::string path) {
    encrypted_.clear();
    file_ = std::move(path);
    text_.reset();
}

const std::string& DeferredDecrypt::text() const {
    if (text_) return *text_;
    std::string stored = encrypted_;
    if (!file_.empty()) {
        if (auto read = qel::Files::readText(file_))
            stored = std::move(*read);
        else
            qel::Log::write("filenotfound");
    }
    // An empty result is cached too, so an unreadable file is not tried again until something is
    // stored anew.
    text_ = stored.empty() ? std::string() : EncryptStringSample::StringCipher::Decrypt(stored, AGameUtils::Cipher_Passwords);
    return *text_;
}

void DeferredDecrypt::clear() {
    encrypted_.clear();
    file_.clear();
    text_.reset();
}
