#pragma once
// The cipher console tool: the interactive dialogue that produces encrypted texts, and the
// non-interactive --encrypt/--decrypt form for scripts and the build.

#include <iosfwd>
#include <string>

namespace EncryptStringSample {

class Program {
public:
    static int Main(int argc, char** argv);

    // The console dialogue: pass phrase, text, then the text encrypted and decrypted again.
    static int Dialogue(std::istream& in, std::ostream& out);
};

}  // namespace EncryptStringSample
