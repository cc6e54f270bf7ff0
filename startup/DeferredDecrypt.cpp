#include "startup/DeferredDecrypt.h"

#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

void DeferredDecrypt::store(std::string encrypted) {
    encrypted_ = std::move(encrypted);
    text_.reset();
}

const std::string& DeferredDecrypt::text() const {
    if (!text_) text_ = encrypted_.empty() ? std::string() : EncryptStringSample::StringCipher::Decrypt(encrypted_, AGameUtils::Cipher_Passwords);
    return *text_;
}

void DeferredDecrypt::clear() {
    encrypted_.clear();
    text_.reset();
}
