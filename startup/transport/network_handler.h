#pragma once
// One HTTP GET of a configuration document, reported to a delegate component. A handler is made
// per request and lives as long as its pending request (the waiting routine holds it).

#include <memory>
#include <string>

#include "platform/core/handle.h"
#include "startup/transport/kzv_network_handler_delegate.h"

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
  public:
    explicit NetworkHandler(KZVNetworkHandlerDelegate& delegate);

    std::string url;
    fw::Ref<KZVNetworkHandlerDelegate> networkDelegate;  // Cleared once the result is delivered.

    // url = UR for the global kind, AUR for the account kind; unchanged for the local kind.
    void seturl();
    // The write-only "Package" property: sends the request when connected, otherwise logs
    // "Internet Not Available..." and sends nothing. The name itself is not used.
    void setPackage(const std::string& packageName);
    // GETs url and starts the waiting routine on the delegate.
    void SendRequest();
};
