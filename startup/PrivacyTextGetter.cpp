#include "startup/PrivacyTextGetter.h"

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"
#include "startup/AssetPicture.h"
#include "startup/StreamingAssets.h"

std::string PrivacyTextGetter::privacy_Content = "";

void PrivacyTextGetter::resetStatics() { privacy_Content = ""; }

QEL_REGISTER_STATIC_RESET(PrivacyTextGetter::resetStatics);

void PrivacyTextGetter::onloadprivacycontent() {
    const bool fetched = StreamingAssets::fetched();
    const auto textPath = fetched ? StreamingAssets::url("UserContent.txt") : StreamingAssets::path("UserContent.txt");
    const auto picture = StreamingAssets::url("UserSplash.jpg");
    filePath = textPath.value_or("");
    imagePath = picture.value_or("");

    if (!textPath) {
        qel::Log::write("filenotfound");
    } else if (fetched) {
        startRoutine(fetchText(qel::Http::get(filePath)));
    } else if (auto text = qel::Files::readText(filePath)) {
        privacy_Content = EncryptStringSample::StringCipher::Decrypt(*text, AGameUtils::Cipher_Passwords);
    } else {
        qel::Log::write("filenotfound");
    }

    if (picture)
        startRoutine(fetchPicture(qel::Http::get(imagePath)));
    else
        qel::Log::write("filenotfound");
}

qel::Routine PrivacyTextGetter::fetchText(std::shared_ptr<qel::HttpRequest> request) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty()) {
        qel::Log::write("filenotfound");
        co_return;
    }
    privacy_Content = EncryptStringSample::StringCipher::Decrypt(www->text(), AGameUtils::Cipher_Passwords);
}

qel::Routine PrivacyTextGetter::fetchPicture(std::shared_ptr<qel::HttpRequest> request) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    // The user splash object keeps its activation state.
    AssetPicture::show(*www, G_loadingsplash);
}
