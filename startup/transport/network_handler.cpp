/*
 * Chooses a document address by the current kind and sends a GET whose answer goes to the
 * delegate. The address has to be set before the package, because setting the package sends the
 * request at once. The delegate supplies the world for the request and runs the waiting routine,
 * so nothing is sent without it.
 */
#include "startup/transport/network_handler.h"

#include "platform/core/world.h"
#include "platform/net/http.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"
#include "startup/transport/utils_kzv_sdk.h"

using KzvAdSdk::QuorvaneAds;

NetworkHandler::NetworkHandler(KZVNetworkHandlerDelegate& delegate) : networkDelegate(&delegate) {}

void NetworkHandler::seturl() {
    if (currentXmlType() == XML::Global)
        url = QuorvaneAds::UR;
    else if (currentXmlType() == XML::AGlobal)
        url = QuorvaneAds::AUR;
}

void NetworkHandler::setPackage(const std::string&) {
    if (UtilsKzvSdk::isInternetConnected()) {
        SendRequest();
        return;
    }
    if (fw::World* world = fw::World::currentOrNull())
        world->log().info("Internet Not Available...");
}

void NetworkHandler::SendRequest() {
    KZVNetworkHandlerDelegate* delegate = networkDelegate.get();
    if (!delegate) return;
    auto request = delegate->world().http().get(url);
    UtilsKzvSdk::Log("URL is: " + url);
    // A handler made without a shared owner is kept alive by its maker instead.
    std::shared_ptr<NetworkHandler> self = weak_from_this().lock();
    // Without a shared owner the handler argument is null, and the routine then takes the address
    // from the request.
    delegate->startRoutine(delegate->WaitForResponse(std::move(self), std::move(request)),
                           "WaitForResponse");
}
