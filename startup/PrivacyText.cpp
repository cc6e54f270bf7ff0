/*
 * Picks the source by platform and hands the decrypted text to a callback, so callers need not
 * know whether it came from a file or a fetch.
 */
#include "startup/PrivacyText.h"

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"
#include "startup/StreamingAssets.h"

void PrivacyText::load(qel::Component& owner, std::string& location, std::function<void(std::string)> done) {
    const bool fetched = StreamingAssets::fetched();
    const auto at = fetched ? StreamingAssets::url("UserContent.txt") : StreamingAssets::path("UserContent.txt");
    // Written before any routine starts, and not passed to it, so the caller's string need not
    // outlive this call.
    location = at.value_or("");
    if (!at) {
        qel::Log::write("filenotfound");
    } else if (fetched) {
        // done is moved into the routine because it runs after load has returned.
        owner.startRoutine(fetch(qel::Http::get(*at), std::move(done)));
    } else if (auto text = qel::Files::readText(*at)) {
        // Here done runs before load returns, so a caller must have everything it uses ready
        // beforehand.
        done(EncryptStringSample::StringCipher::Decrypt(*text, AGameUtils::Cipher_Passwords));
    } else {
        qel::Log::write("filenotfound");
    }
}

qel::Routine PrivacyText::fetch(std::shared_ptr<qel::HttpRequest> request, std::function<void(std::string)> done) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty()) {
        qel::Log::write("filenotfound");
        co_return;
    }
    done(EncryptStringSample::StringCipher::Decrypt(www->text(), AGameUtils::Cipher_Passwords));
}
