#pragma once
// `qel-ads lint`: what in a configuration document the SDK's parser reads otherwise than a person
// reading it would expect. The document is read by the parser itself, which reports every attribute
// it reads and by which rule; the findings follow from those rules: a rejection and where it stops,
// order tokens that name no network, flag texts that set nothing or the opposite, counts, addresses,
// duplicate packages, identifiers missing for a network an order names.

#include <iosfwd>
#include <string>
#include <vector>

#include "sdk/XML.h"

namespace adstool {

struct Finding {
    std::string file;
    int line = 1;
    int column = 1;
    std::string severity;  // "error" (the document is rejected) or "warning"
    std::string message;
    std::string rule;

    // FILE:LINE:COL: severity: message [rule]
    std::string text() const;
};

class Linter {
public:
    // Lines and columns count in the plain document (the decrypted text of an encrypted one).
    static std::vector<Finding> lint(const std::string& file, const std::string& text, QelAdSdk::XML role);
    // 0 no findings, 1 findings, 2 a file cannot be read.
    static int run(const std::vector<std::string>& documents, const std::string& passPhrase, const std::string& as, bool json,
                   std::ostream& out, std::ostream& err);
};

}  // namespace adstool
