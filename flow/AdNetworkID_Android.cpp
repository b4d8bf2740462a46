/*
 * Holds the store, advert and mail strings as mutable statics and exposes each one by name through
 * the registration at the end. AdNetwork builds its links and mail arguments from them, and
 * AdNetwork::loadAdNetwork forwards to LoadAdNetworks here.
 */
#include "flow/AdNetworkID_Android.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/PrefStore.h"

namespace hc {

// Example values only: a neutral publisher prefix and example hosts.
std::string AdNetworkID_Android::appId = "pub-example~1234567890";
std::string AdNetworkID_Android::AD_MOB_ID = "pub-example/1000000001";
std::string AdNetworkID_Android::AD_MOB_INTERSTITIAL_ID = "pub-example/1000000002";
std::string AdNetworkID_Android::PACKAGE_NAME = "com.example.herocity";
std::string AdNetworkID_Android::APP_NAME = "Hero City";
std::string AdNetworkID_Android::MORE_APPS_URL = "https://store.example.com/developer?id=Example+Studio";
// Must end in "id=", because AdNetwork::rateUsLink appends the package name directly and then
// "&hl=en".
std::string AdNetworkID_Android::STORE_DETAILS_URL = "https://store.example.com/details?id=";
std::string AdNetworkID_Android::EMAIL_VERSION = "1 , 1.0";
// Statics in one file are initialised in the order they are defined, so APP_NAME must stay above
// this line. The result is "Issues with Hero City", built once: a later change to APP_NAME does
// not reach it.
std::string AdNetworkID_Android::EMAIL_SUBJECT = "Issues with " + AdNetworkID_Android::APP_NAME;
std::string AdNetworkID_Android::EMAIL_ID = "feedback@example.com";

void AdNetworkID_Android::LoadAdNetworks() {
    // A missing "ad_flag" reads as 0 and so passes the test; only a stored 2 silences the line on
    // Android.
    if (hc::world().prefs().getInt("ad_flag", 0) != 2 && hc::world().service<Device>().isAndroid())
        debugLog("Adnetworks Initialized ");
}

static const Registration<AdNetworkID_Android> registration(
    "AdNetworkID_Android", [](ClassBuilder<AdNetworkID_Android>& c) {
        c.staticOp("LoadAdNetworks", &AdNetworkID_Android::LoadAdNetworks);
        c.flag("appId", &AdNetworkID_Android::appId);
        c.flag("AD_MOB_ID", &AdNetworkID_Android::AD_MOB_ID);
        c.flag("AD_MOB_INTERSTITIAL_ID", &AdNetworkID_Android::AD_MOB_INTERSTITIAL_ID);
        c.flag("PACKAGE_NAME", &AdNetworkID_Android::PACKAGE_NAME);
        c.flag("APP_NAME", &AdNetworkID_Android::APP_NAME);
        c.flag("MORE_APPS_URL", &AdNetworkID_Android::MORE_APPS_URL);
        c.flag("STORE_DETAILS_URL", &AdNetworkID_Android::STORE_DETAILS_URL);
        c.flag("EMAIL_VERSION", &AdNetworkID_Android::EMAIL_VERSION);
        c.flag("EMAIL_SUBJECT", &AdNetworkID_Android::EMAIL_SUBJECT);
        c.flag("EMAIL_ID", &AdNetworkID_Android::EMAIL_ID);
    });

}  // namespace hc
