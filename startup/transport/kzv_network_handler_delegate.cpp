/*
 * Waits for a request and sorts its outcome into one failure or success call on the component.
 */
#include "startup/transport/kzv_network_handler_delegate.h"

#include "platform/core/register.h"
#include "platform/net/http.h"
#include "startup/transport/network_handler.h"
#include "startup/transport/utils_kzv_sdk.h"

FW_REGISTER(KZVNetworkHandlerDelegate, "KZVNetworkHandlerDelegate") {}

// Both pointers are taken by value, so the routine keeps the handler and the request alive while
// it waits.
fw::Routine KZVNetworkHandlerDelegate::WaitForResponse(std::shared_ptr<NetworkHandler> handler,
                                                       std::shared_ptr<fw::HttpRequest> request) {
    co_await fw::wait::request(request);
    const std::string url = handler ? handler->url : request->url();
    if (!request->error().empty()) {
        UtilsKzvSdk::Log("WWW Error: " + request->error());
        // A request error is tested first, so the body is searched for "site-info" only after a
        // request without one.
        NetworkCallFailure(request->error());
    } else if (request->text().find("site-info") != std::string::npos) {
        UtilsKzvSdk::Log("URL is: " + url);
        NetworkCallFailure("No Ad File Found");
    } else {
        UtilsKzvSdk::Log("WWW Ok!: " + request->text());
        NetworkCallSuccess(request->text());
    }
    if (handler) handler->networkDelegate.reset();
}
