/*
 * Lets the cipher tests keep their vectors as text: readTsv splits a file into header lines and
 * rows, fromHex turns a field into bytes, and toHex prints results for comparison with a field. A
 * missing file, an odd number of hex digits or an absent header raises an exception, so the
 * running test fails instead of passing without data.
 */
#pragma once
// Hex conversion and reading of the TSV vector files under tests/data/cipher.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace crypto_test {

inline std::vector<std::uint8_t> fromHex(const std::string& hex) {
    // A lone dash stands for no bytes; an empty field at the end of a row would be lost when
    // readTsv splits it.
    if (hex == "-") return {};
    if (hex.size() % 2) throw std::invalid_argument("odd hex length: " + hex);
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Writes lower-case digits, so fields compared with the result as text must be lower case too.
inline std::string toHex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

struct TsvFile {
    std::vector<std::string> comments;            // header lines without the leading "# "
    std::vector<std::vector<std::string>> rows;   // TAB-separated fields
};

inline TsvFile readTsv(const std::string& name) {
    // QEL_TESTDATA_DIR has to be defined as a string wherever this header is compiled.
    const std::string path = std::string(QEL_TESTDATA_DIR) + "/cipher/" + name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    TsvFile file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            // Strips all leading '#' and blank characters, not just one of each.
            file.comments.push_back(line.substr(line.find_first_not_of("# ")));
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) fields.push_back(field);
        file.rows.push_back(fields);
    }
    return file;
}

// The text after "label" in the first header line that contains it.
inline std::string headerValue(const TsvFile& file, const std::string& label) {
    for (const auto& c : file.comments) {
        if (auto at = c.find(label); at != std::string::npos) return c.substr(at + label.size());
    }
    throw std::runtime_error("no header " + label);
}

}  // namespace crypto_test
