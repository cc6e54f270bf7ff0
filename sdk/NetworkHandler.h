#pragma once
// One fetch of a configuration document: picks the location by source kind, sends the GET when the
// network is reachable, and delivers exactly one outcome to its delegate.
//
// Owned by a std::shared_ptr, a handler stays alive until its fetch is over; one that is not must
// outlive its fetch.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/http/HttpRequest.h"
#include "sdk/QELNetworkHandlerDelegate.h"
#include "sdk/Text.h"

namespace QelAdSdk {

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
public:
    explicit NetworkHandler(QELNetworkHandlerDelegate* delegate) : networkDelegate(delegate) {}

    std::string url;
    Text package;  // never used
    // Cleared once the outcome is delivered.
    QELNetworkHandlerDelegate* networkDelegate;

    // Global: the global document's location; AGlobal: the account document's; Local: unchanged.
    void seturl();
    // Write-only property: the value is ignored; sends the request when the network is reachable.
    void Package(std::string_view value);
    void SendRequest();

    // Text of the failure delivered for a host's "file does not exist" page.
    static constexpr const char* kNoAdFile = "No Ad File Found";

private:
    qel::Routine WaitForRequest(std::shared_ptr<qel::HttpRequest> www, std::shared_ptr<NetworkHandler> keepAlive);
};

}  // namespace QelAdSdk
