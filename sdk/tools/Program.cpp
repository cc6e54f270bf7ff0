/*
 * Console front end of the cipher, with an interactive dialogue and a form for scripts. Main
 * parses the options and, when neither direction is chosen, hands over to the dialogue on the
 * standard streams. Otherwise it settles the pass phrase, reads the whole text, runs the cipher
 * and only then writes, so a failure before that point leaves standard output empty. Helpers hand
 * error texts back to Main, which turns them into one message and an exit status.
 */
#include "sdk/tools/Program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "qel/Version.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

namespace EncryptStringSample {

namespace {

// Drops one trailing carriage return, so a file with Windows line ends gives the same pass phrase
// as one without: "abc\r\n" reads as "abc". At the end of input the result is empty, the same as
// for an empty line.
std::string readLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The whole of `path` ("-": standard input), or none with *error saying why.
std::optional<std::string> readAll(const std::string& path, std::string& error) {
    if (path == "-") {
        std::string text{std::istreambuf_iterator<char>(std::cin), {}};
        if (std::cin.bad()) {
            error = "cannot read standard input";
            return std::nullopt;
        }
        return text;
    }
    // A folder opens as a stream on Linux and fails only on the first read.
    std::error_code ec;
    // With the error code the check does not throw; a missing path simply counts as no folder, and
    // the failed open below then gives the reason.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + " is a folder";
        return std::nullopt;
    }
    // Binary mode keeps line breaks untranslated, as the text is encrypted byte for byte.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    try {
        // libstdc++ reports a failed read(2) by throwing from the stream buffer.
        std::string text{std::istreambuf_iterator<char>(file), {}};
        if (!file.bad()) return text;
    } catch (const std::ios_base::failure&) {
    }
    // Reached from a bad stream and from the swallowed exception alike; a partly read text is
    // dropped instead of being returned. An empty file is no failure and gives an empty text.
    error = "cannot read " + path;
    return std::nullopt;
}

// Exit statuses of the script form.
constexpr int kData = 1;   // the text cannot be decrypted, or the output not written
constexpr int kUsage = 2;  // the command line cannot be carried out: options, files, pass phrase

// Hands the status back so that a caller can report and leave in one return statement.
int fail(int status, const std::string& message) {
    std::cerr << "qel-cipher: " << message << "\n";
    return status;
}

// A fixed set of four characters, independent of the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Strips the ends only; white space inside stays. For " QUJD\n" begin stops at 1 and end at 5,
// giving the four characters "QUJD". Text of nothing but white space makes both meet and gives an
// empty result.
std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

constexpr const char* kDescription =
    "Encrypts and decrypts the app's encrypted texts (Base64 of salt, vector and Rijndael-256 cipher text).\n"
    "\n"
    "Without options it asks for a pass phrase and a text, and shows the text encrypted and decrypted again.\n"
    "\n"
    "With --encrypt or --decrypt it reads the text from FILE (or standard input when FILE is absent or \"-\")\n"
    "and writes the result to standard output. The pass phrase is the first line of --pass-file (standard\n"
    "input when it is \"-\", the text then coming from FILE), or else the one this build was configured\n"
    "with; it is never taken from the command line itself, where other users could read it. --encrypt takes the text byte for byte and ends its output\n"
    "with a line break; --decrypt ignores white space around the encrypted text and writes the plain text\n"
    "byte for byte.\n"
    "\n"
    "Exit status: 0 done; 1 the text cannot be decrypted (wrong pass phrase or damaged text: it is not an\n"
    "encrypted text, or its plain text is not UTF-8) or the output cannot be written in full; 2 the command\n"
    "line cannot be carried out (an unknown or conflicting option, a file that cannot be read or is a folder,\n"
    "an empty pass phrase). Every failure is one line on standard error.";

}  // namespace

int Program::Dialogue(std::istream& in, std::ostream& out) {
    // std::endl flushes, so the prompt is out before the read blocks.
    out << "Please enter a password to use:" << std::endl;
    const std::string password = readLine(in);
    out << "Please enter a string to encrypt:" << std::endl;
    const std::string plaintext = readLine(in);
    out << std::endl;

    const std::string encryptedstring = StringCipher::Encrypt(plaintext, password);
    out << "Your encrypted string is:" << std::endl;
    out << encryptedstring << std::endl;
    out << std::endl;

    // Works from the encrypted string, not from the typed text, so the output shows a real round
    // trip. Typed bytes that are not UTF-8 come back replaced here.
    const std::string decryptedstring = StringCipher::Decrypt(encryptedstring, password);
    out << "Your decrypted string is:" << std::endl;
    out << decryptedstring << std::endl;
    out << std::endl;

    out << "Press any key to exit..." << std::endl;
    readLine(in);
    return 0;
}

int Program::Main(int argc, char** argv) {
    CLI::App app{kDescription, "qel-cipher"};
    bool encrypt = false;
    bool decrypt = false;
    std::string passFile;
    // A missing FILE and an explicit "-" end up the same; only the option's own count tells them
    // apart.
    std::string input = "-";
    app.set_version_flag("--version", "qel-cipher " QEL_VERSION, "Print the version and exit");
    auto* encryptFlag = app.add_flag("--encrypt", encrypt, "Encrypt the text");
    auto* decryptFlag = app.add_flag("--decrypt", decrypt, "Decrypt the text");
    // Giving both makes the parse fail, so further down "not encrypt" can be taken to mean
    // decrypt.
    encryptFlag->excludes(decryptFlag);
    auto* passOption =
        app.add_option("--pass-file", passFile, "File whose first line is the pass phrase (\"-\": standard input)");
    auto* inputOption = app.add_option("FILE", input, "Text to encrypt or decrypt (default: standard input)");
    try {
        // Help and version requests also arrive as exceptions derived from ParseError. Their
        // handlers must come first, or asking for help would end as a usage error instead of
        // printing and returning 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(kUsage, e.what());
    }

    if (!encrypt && !decrypt) {
        // Tests whether the options were given, not their values, since the default of FILE equals
        // an explicit "-".
        if (passOption->count() || inputOption->count()) return fail(kUsage, "--pass-file and FILE need --encrypt or --decrypt");
        return Dialogue(std::cin, std::cout);
    }

    // The configured pass phrase stands unless a pass file is named, which replaces it entirely.
    std::string passPhrase = AGameUtils::Cipher_Passwords;
    if (passOption->count()) {
        // Standard input cannot carry both the pass phrase and the text.
        if (passFile == "-" && input == "-") return fail(kUsage, "--pass-file - needs the text in FILE");
        std::string error;
        std::optional<std::string> content = readAll(passFile, error);
        if (!content) return fail(kUsage, "pass-phrase file: " + error);
        std::istringstream lines(*content);
        // Only the first line counts and the rest of the file is ignored. Spaces are kept as part
        // of the pass phrase, so "key " and "key" derive different keys.
        passPhrase = readLine(lines);
        // An empty pass phrase would encrypt under a key anyone can derive.
        if (passPhrase.empty())
            return fail(kUsage, (passFile == "-" ? std::string("standard input") : passFile) +
                                    " gives no pass phrase (its first line is empty)");
    }
    std::string error;
    std::optional<std::string> text = readAll(input, error);
    if (!text) return fail(kUsage, error);

    std::string output;
    if (encrypt) {
        // The added line break lies outside the encrypted text, and decryption trims it again. A
        // line break at the end of the input, in contrast, is encrypted with it and comes back.
        output = StringCipher::Encrypt(*text, passPhrase) + "\n";
    } else {
        // The tool's texts are UTF-8: other bytes mean a wrong pass phrase whose padding came out valid.
        std::optional<std::string> plain = StringCipher::TryDecryptWellFormed(trimmed(*text), passPhrase);
        if (!plain) return fail(kData, "wrong pass phrase or damaged text");
        // Nothing is appended, so the output has exactly the decrypted bytes.
        output = std::move(*plain);
    }
    std::cout << output;
    // Flushing here brings a late write error, such as a full disk, to light while the exit status
    // can still report it.
    if (!std::cout.flush()) return fail(kData, std::string("cannot write the output: ") + std::strerror(errno));
    return 0;
}

}  // namespace EncryptStringSample
