/*
 * Finds the stored privacy text and delivers it through a callback or into a deferred store. Where
 * assets are fetched, the read is a routine that ends later; elsewhere the file is read within the
 * call. Both public entries record the location first, and a missing source or failed fetch only
 * writes to the log.
 */
#include "startup/PrivacyText.h"

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"
#include "startup/StreamingAssets.h"

namespace {
std::string plain(const std::string& stored, bool decrypt) {
    return decrypt ? EncryptStringSample::StringCipher::Decrypt(stored, AGameUtils::Cipher_Passwords) : stored;
}
}  // namespace

void PrivacyText::load(qel::Component& owner, std::string& location, std::function<void(std::string)> done) {
    read(owner, location, true, std::move(done));
}

void PrivacyText::loadStored(qel::Component& owner, std::string& location, DeferredDecrypt& into) {
    // Holds `into` by reference, so the store must still exist when a fetch finishes.
    const auto store = [&into](std::string text) { into.store(std::move(text)); };
    if (StreamingAssets::fetched()) {
        read(owner, location, false, store);
        return;
    }
    const auto at = StreamingAssets::path("UserContent.txt");
    location = at.value_or("");
    if (at && qel::Files::exists(*at))
        into.storeFile(*at);
    else
        qel::Log::write("filenotfound");
}

void PrivacyText::read(qel::Component& owner, std::string& location, bool decrypt, std::function<void(std::string)> done) {
    const bool fetched = StreamingAssets::fetched();
    const auto at = fetched ? StreamingAssets::url("UserContent.txt") : StreamingAssets::path("UserContent.txt");
    location = at.value_or("");
    if (!at) {
        qel::Log::write("filenotfound");
    } else if (fetched) {
        // The callback is moved into the routine and runs only after this function has returned.
        owner.startRoutine(fetch(qel::Http::get(*at), decrypt, std::move(done)));
    } else if (auto text = qel::Files::readText(*at)) {
        done(plain(*text, decrypt));
    } else {
        qel::Log::write("filenotfound");
    }
}

// Taking the shared pointer by value keeps the request alive across the wait, which the raw `www`
// pointer relies on.
qel::Routine PrivacyText::fetch(std::shared_ptr<qel::HttpRequest> request, bool decrypt, std::function<void(std::string)> done) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty()) {
        qel::Log::write("filenotfound");
        co_return;
    }
    done(plain(www->text(), decrypt));
}
