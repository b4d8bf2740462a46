/*
 * Sends players out of the game, to a mail composer, to the store pages or into the advert
 * start-up check. Addresses and identifiers come from AdNetworkID_Android, while the mail goes
 * through the native bridge and links through the device service.
 */
#include "flow/AdNetwork.h"

#include "flow/AdNetworkID_Android.h"
#include "flow/NativePlugins.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/NativeBridge.h"

namespace hc {

std::string AdNetwork::EMAIL_SUBJECT = "Hero City";
std::string AdNetwork::EMAIL_ID = "feedback@example.com";

void AdNetwork::SendFeedbackMail() {
    NativeBridge& bridge = hc::world().service<NativeBridge>();
    const NativeObject composer = bridge.callStatic(NativePlugins::kMailClass, "instance");
    // Without a valid composer handle there is nothing to call, so the request ends with a log
    // line.
    if (!composer.valid()) {
        debugLog("Feedback mail: the mail plug-in is not available");
        return;
    }
    // Subject and address are this class's own strings, not the same-named ones in
    // AdNetworkID_Android; package and version come from there.
    bridge.call(composer, "sendEmail",
                {EMAIL_SUBJECT, AdNetworkID_Android::PACKAGE_NAME, AdNetworkID_Android::EMAIL_VERSION, EMAIL_ID});
}

void AdNetwork::moreAppsLink() { hc::world().service<Device>().openUrl(AdNetworkID_Android::MORE_APPS_URL); }

void AdNetwork::rateUsLink() {
    hc::world().service<Device>().openUrl(AdNetworkID_Android::STORE_DETAILS_URL + AdNetworkID_Android::PACKAGE_NAME +
                                          "&hl=en");
}

void AdNetwork::loadAdNetwork() { AdNetworkID_Android::LoadAdNetworks(); }

static const Registration<AdNetwork> registration("AdNetwork", [](ClassBuilder<AdNetwork>& c) {
    c.staticOp("SendFeedbackMail", &AdNetwork::SendFeedbackMail);
    c.staticOp("moreAppsLink", &AdNetwork::moreAppsLink);
    c.staticOp("rateUsLink", &AdNetwork::rateUsLink);
    c.op("loadAdNetwork", &AdNetwork::loadAdNetwork);
    c.flag("EMAIL_SUBJECT", &AdNetwork::EMAIL_SUBJECT);
    c.flag("EMAIL_ID", &AdNetwork::EMAIL_ID);
});

}  // namespace hc
