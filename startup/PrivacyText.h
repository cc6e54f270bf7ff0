#pragma once
// The read of the variant's privacy text (prefix + "UserContent.txt", stored encrypted): fetched by file
// URL where assets are fetched, read as a file elsewhere, and decrypted.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "startup/DeferredDecrypt.h"

namespace qel {
class Component;
class HttpRequest;
}  // namespace qel

class PrivacyText {
public:
    // Reads it for `owner`, a fetch running as its routine: `location` gets where it is read from ("" when
    // nowhere), `done` the decrypted text, at once when read as a file. No file or a failed fetch writes
    // "filenotfound" to the log and `done` never runs.
    static void load(qel::Component& owner, std::string& location, std::function<void(std::string)> done);
    // The same read into a copy decrypted when first read: a fetch stores the text as it came, a file
    // that is there is left to that first read (a missing one writes "filenotfound" now).
    static void loadStored(qel::Component& owner, std::string& location, DeferredDecrypt& into);

private:
    static void read(qel::Component& owner, std::string& location, bool decrypt, std::function<void(std::string)> done);
    static qel::Routine fetch(std::shared_ptr<qel::HttpRequest> request, bool decrypt, std::function<void(std::string)> done);
};
