#include "app/ads/DocumentFile.h"

#include <iostream>
#include <stdexcept>

#include "platform/files/Files.h"
#include "sdk/DocumentLimit.h"
#include "sdk/StringCipher.h"

namespace adstool {

namespace {

// At most one byte past the SDK's limit, so that a larger input is refused without being kept.
std::optional<std::string> readStandardInput() {
    std::string text;
    char buf[65536];
    while (std::cin.read(buf, sizeof buf) || std::cin.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > QelAdSdk::DocumentLimit::kMaxBytes) break;
    }
    if (std::cin.bad()) return std::nullopt;
    return text;
}

bool looksLikeXml(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && text[first] == '<';
}

}  // namespace

DocumentFile DocumentFile::read(const std::string& path, const std::string& passPhrase) {
    std::string error;
    std::optional<std::string> bytes = path == "-" ? readStandardInput() : qel::Files::readText(path, &error);
    if (!bytes) throw std::runtime_error(path + ": cannot read: " + (path == "-" ? std::string("standard input failed") : error));
    if (bytes->size() > QelAdSdk::DocumentLimit::kMaxBytes)
        throw std::runtime_error(path + ": " + std::to_string(bytes->size()) + " bytes is above the SDK's limit of " +
                                 std::to_string(QelAdSdk::DocumentLimit::kMaxBytes) + " bytes: the game refuses it");
    DocumentFile doc{path, std::move(*bytes), false};
    if (looksLikeXml(doc.text)) return doc;
    // Not XML: the encrypted form, as served and shipped (Base64 without line breaks).
    std::string trimmed = doc.text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ')) trimmed.pop_back();
    using EncryptStringSample::StringCipher;
    std::optional<std::string> plain = StringCipher::TryDecryptWellFormed(trimmed, passPhrase);
    if (!plain) {
        // The game decrypts such a text all the same, reading ill-formed bytes as U+FFFD; when what it
        // reads is still XML it parses it. Only a text that decrypts to nothing like XML is refused.
        plain = StringCipher::TryDecrypt(trimmed, passPhrase);
        if (!plain || !looksLikeXml(*plain))
            throw std::runtime_error(path + ": neither XML nor an encrypted text under this pass phrase (wrong pass phrase or damaged text)");
        doc.replacedBytes = true;
    }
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
