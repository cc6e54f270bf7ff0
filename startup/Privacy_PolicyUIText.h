#pragma once
// Fills a privacy screen's text widgets with the variant's privacy text (prefix + "UserContent.txt",
// stored encrypted), read at most once per run: later screens reuse it. In the consent scene the text
// is only read while consent is not recorded. Also the privacy screen's two buttons, which hide the
// banner while the screen is open and ask for it again at its end.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace qel {
class Text;
}  // namespace qel

class Privacy_PolicyUIText : public qel::Component {
public:
    // The decrypted privacy text of this run.
    static std::string result;
    // The text has been requested in this run.
    static bool check;

    std::vector<qel::Text*> privacyUI;
    std::string filePath;

    void start() override;

    void PrivacyEnd();
    void OnPrivacyClick();

    static void resetStatics();

private:
    void loadText();
    void fill();
};
