#include "sdk/NetworkHandler.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/http/Http.h"
#include "sdk/DocumentKind.h"
#include "sdk/DocumentLimit.h"
#include "sdk/HalvornAds.h"
#include "sdk/UtilsQelSdk.h"

namespace QelAdSdk {

void NetworkHandler::seturl() {
    if (DocumentKind::xmltype == XML::Global)
        url = HalvornAds::UR;
    else if (DocumentKind::xmltype == XML::AGlobal)
        url = HalvornAds::AUR;
}

void NetworkHandler::Package(std::string_view /*value*/) {
    if (UtilsQelSdk::isInternetConnected())
        SendRequest();
    else
        qel::Log::write("Internet Not Available...");
}

void NetworkHandler::SendRequest() {
    // The location was named by a document: only http and https go out.
    std::shared_ptr<qel::HttpRequest> www = qel::Http::getRemote(url);
    UtilsQelSdk::Log("URL is: " + url);
    if (networkDelegate) networkDelegate->startRoutine(WaitForRequest(std::move(www), weak_from_this().lock()));
}

qel::Routine NetworkHandler::WaitForRequest(std::shared_ptr<qel::HttpRequest> www,
                                            std::shared_ptr<NetworkHandler> /*keepAlive*/) {
    // A named awaitable with a plain pointer: GCC 12 mis-destroys temporaries with captures inside co_await.
    qel::HttpRequest* request = www.get();
    qel::WaitUntil finished{[request] { return request->isDone(); }};
    co_await finished;
    QELNetworkHandlerDelegate* receiver = networkDelegate;
    if (!receiver) co_return;
    try {
        if (!www->error().empty()) {
            UtilsQelSdk::Log("WWW Error: " + www->error());
            receiver->NetworkCallFailure(www->error());
        } else if (!DocumentLimit::accepts(www->bytes().size(), url)) {
            receiver->NetworkCallFailure(DocumentLimit::kTooLargeError);
        } else if (const std::string text = www->text(); text.find("site-info") != std::string::npos) {
            UtilsQelSdk::Log("URL is: " + url);
            receiver->NetworkCallFailure(kNoAdFile);
        } else {
            UtilsQelSdk::Log("WWW Ok!: " + text);
            receiver->NetworkCallSuccess(text);
        }
    } catch (const std::exception& e) {
        // A rejected document surfaces here from the delegate's hand-off to the parser.
        qel::Log::write(e.what());
    }
    networkDelegate = nullptr;
}

}  // namespace QelAdSdk
