#include "sdk/tools/Program.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

namespace EncryptStringSample {

namespace {

std::string readLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> readAll(const std::string& path) {
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(file), {}};
    if (file.bad()) return std::nullopt;
    return text;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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
    "byte for byte. A text that cannot be decrypted ends the program with status 1.";

}  // namespace

int Program::Dialogue(std::istream& in, std::ostream& out) {
    out << "Please enter a password to use:" << std::endl;
    const std::string password = readLine(in);
    out << "Please enter a string to encrypt:" << std::endl;
    const std::string plaintext = readLine(in);
    out << std::endl;

    const std::string encryptedstring = StringCipher::Encrypt(plaintext, password);
    out << "Your encrypted string is:" << std::endl;
    out << encryptedstring << std::endl;
    out << std::endl;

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
    std::string input = "-";
    auto* encryptFlag = app.add_flag("--encrypt", encrypt, "Encrypt the text");
    auto* decryptFlag = app.add_flag("--decrypt", decrypt, "Decrypt the text");
    encryptFlag->excludes(decryptFlag);
    auto* passOption =
        app.add_option("--pass-file", passFile, "File whose first line is the pass phrase (\"-\": standard input)");
    auto* inputOption = app.add_option("FILE", input, "Text to encrypt or decrypt (default: standard input)");
    CLI11_PARSE(app, argc, argv);

    if (!encrypt && !decrypt) {
        if (passOption->count() || inputOption->count()) {
            std::cerr << "qel-cipher: --pass-file and FILE need --encrypt or --decrypt\n";
            return 2;
        }
        return Dialogue(std::cin, std::cout);
    }

    std::string passPhrase = AGameUtils::Cipher_Passwords;
    if (passOption->count() && passFile == "-") {
        // Standard input cannot carry both the pass phrase and the text.
        if (input == "-") {
            std::cerr << "qel-cipher: --pass-file - needs the text in FILE\n";
            return 2;
        }
        passPhrase = readLine(std::cin);
    } else if (passOption->count()) {
        std::ifstream file(passFile, std::ios::binary);
        if (!file) {
            std::cerr << "qel-cipher: cannot read the pass-phrase file " << passFile << "\n";
            return 2;
        }
        passPhrase = readLine(file);
    }
    std::optional<std::string> text = readAll(input);
    if (!text) {
        std::cerr << "qel-cipher: cannot read " << input << "\n";
        return 2;
    }

    if (encrypt) {
        std::cout << StringCipher::Encrypt(*text, passPhrase) << "\n";
        return std::cout.flush() ? 0 : 2;
    }
    std::optional<std::string> plain = StringCipher::TryDecrypt(trimmed(*text), passPhrase);
    if (!plain) {
        std::cerr << "qel-cipher: the text cannot be decrypted (not an encrypted text, or another pass phrase)\n";
        return 1;
    }
    std::cout << *plain;
    return std::cout.flush() ? 0 : 2;
}

}  // namespace EncryptStringSample
