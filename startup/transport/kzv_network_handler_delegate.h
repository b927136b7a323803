#pragma once
// The component a NetworkHandler reports to. Exactly one of the two operations is called per
// request that was sent, from the waiting routine that runs on this component; none when the
// component is gone before the request completes.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace fw {
class HttpRequest;
}
class NetworkHandler;

class KZVNetworkHandlerDelegate : public fw::Component {
  public:
    virtual void NetworkCallFailure(std::string message) = 0;   // Error text of the request.
    virtual void NetworkCallSuccess(std::string response) = 0;  // Response body.

    // Waits for `request` of `handler`, then reports its outcome to this component.
    fw::Routine WaitForResponse(std::shared_ptr<NetworkHandler> handler,
                                std::shared_ptr<fw::HttpRequest> request);
};
