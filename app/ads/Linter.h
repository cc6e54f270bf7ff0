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
    // "error" (the document is rejected), "warning" (read otherwise than it looks), or "note" (true,
    // and maybe meant: it does not fail the lint)
    std::string severity;
    std::string message;
    std::string rule;

    // FILE:LINE:COL: severity: message [rule]
    std::string text() const;
};

struct LintOptions {
    // Go on past a rejection as if the attribute were there, to report every finding of the document.
    bool keepGoing = false;
    // Exit 0 when there are warnings but no errors.
    bool warningsOk = false;
    bool json = false;
    // Packages the players are known to have installed: promoting them is a finding.
    std::vector<std::string> installed{};
    // The game's own package ("": the build's, the target shooter's).
    std::string package{};
};

class Linter {
public:
    // Lines and columns count in the plain document (the decrypted text of an encrypted one).
    static std::vector<Finding> lint(const std::string& file, const std::string& text, QelAdSdk::XML role,
                                     const LintOptions& options = {});
    // 0 nothing but notes (or warnings with warningsOk), 1 errors or warnings, 2 a file cannot be read.
    // The findings go to `out`, a summary line to `err`.
    static int run(const std::vector<std::string>& documents, const std::string& passPhrase, const std::string& as,
                   const LintOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace adstool
