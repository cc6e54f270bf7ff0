/*
 * Loads a configuration document as plain XML and reads the pass phrase that decrypts it.
 * DocumentFile::read tells the two forms apart by the first significant character, so nobody has
 * to say which one a file holds. It reports failure by throwing, readPassPhrase by returning false
 * with a message.
 */
#include "app/ads/DocumentFile.h"

#include <iostream>
#include <stdexcept>

#include "platform/files/Files.h"
#include "sdk/DocumentLimit.h"
#include "sdk/StringCipher.h"

namespace adstool {

DocumentFile DocumentFile::read(const std::string& path, const std::string& passPhrase) {
    std::string error;
    std::optional<std::string> bytes = qel::Files::readText(path, &error);
    if (!bytes) throw std::runtime_error(path + ": cannot read: " + error);
    if (bytes->size() > QelAdSdk::DocumentLimit::kMaxBytes)
        throw std::runtime_error(path + ": " + std::to_string(bytes->size()) + " bytes is above the SDK's limit of " +
                                 std::to_string(QelAdSdk::DocumentLimit::kMaxBytes) + " bytes: the game refuses it");
    DocumentFile doc{path, std::move(*bytes), false};
    // Looks past blanks and the bytes of a UTF-8 byte order mark for this test only; the returned
    // text keeps them.
    const auto first = doc.text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && doc.text[first] == '<') return doc;
    // Not XML: the encrypted form, as served and shipped (Base64 without line breaks).
    std::string trimmed = doc.text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ')) trimmed.pop_back();
    std::optional<std::string> plain = EncryptStringSample::StringCipher::TryDecryptWellFormed(trimmed, passPhrase);
    if (!plain) throw std::runtime_error(path + ": neither XML nor an encrypted text under this pass phrase (wrong pass phrase or damaged text)");
    doc.text = std::move(*plain);
    doc.encrypted = true;
    return doc;
}

// passPhrase is assigned only on success, so the caller's default survives a failure.
bool readPassPhrase(const std::string& path, std::string& passPhrase, std::string& error) {
    std::string content;
    if (path == "-") {
        std::getline(std::cin, content);
    } else {
        std::optional<std::string> text = qel::Files::readText(path, &error);
        if (!text) {
            error = "pass-phrase file " + path + ": " + error;
            return false;
        }
        // Without a line break find returns npos, and substr then takes the whole text.
        content = text->substr(0, text->find('\n'));
    }
    // Windows line ends leave a carriage return that would become part of the phrase. Blanks are
    // kept.
    if (!content.empty() && content.back() == '\r') content.pop_back();
    if (content.empty()) {
        error = (path == "-" ? std::string("standard input") : path) + " gives no pass phrase (its first line is empty)";
        return false;
    }
    passPhrase = content;
    return true;
}

}  // namespace adstool
