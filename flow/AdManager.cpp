/*
 * Keeps at most one banner and one interstitial advertisement, each held as a shared handle in
 * which 0 means none. A request replaces the previous advertisement, subscribes a handler and
 * starts loading; the handlers do nothing but log. An interstitial is shown in a separate call,
 * which needs an earlier request whose load has finished.
 */
#include "flow/AdManager.h"

#include <string>

#include "flow/AdNetworkID_Android.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"

namespace hc {

namespace {

AdService& ads() { return hc::world().service<AdService>(); }

// The message is used for a failed load only; the other events log a fixed text.
void bannerEvent(AdEvent e, const std::string& message) {
    switch (e) {
        case AdEvent::Loaded: debugLog("HandleAdLoaded event received"); break;
        case AdEvent::FailedToLoad: debugLog("HandleFailedToReceiveAd event received with message: " + message); break;
        case AdEvent::Opening: debugLog("HandleAdOpened event received"); break;
        case AdEvent::Closed: debugLog("HandleAdClosed event received"); break;
        case AdEvent::LeftApplication: debugLog("HandleAdLeftApplication event received"); break;
    }
}

void interstitialEvent(AdEvent e, const std::string& message) {
    switch (e) {
        case AdEvent::Loaded: debugLog("HandleInterstitialLoaded event received"); break;
        case AdEvent::FailedToLoad:
            debugLog("HandleInterstitialFailedToLoad event received with message: " + message);
            break;
        case AdEvent::Opening: debugLog("HandleInterstitialOpened event received"); break;
        case AdEvent::Closed: debugLog("HandleInterstitialClosed event received"); break;
        case AdEvent::LeftApplication: debugLog("HandleInterstitialLeftApplication event received"); break;
    }
}

}  // namespace

void AdManager::RequestBanner() {
    AdService& service = ads();
    // The old banner goes first, because the assignment below overwrites the only handle kept here
    // and the old one could no longer be destroyed.
    destroyBannerr();
    bannerView = service.createBanner(AdNetworkID_Android::AD_MOB_ID, BannerSize::Standard, BannerPosition::TopLeft);
    // Subscribed before loading starts, so that an early result still reaches the handler.
    service.subscribe(bannerView, bannerEvent);
    service.loadBanner(bannerView, AdRequest{});
}

void AdManager::RequestInterstitial() {
    AdService& service = ads();
    // A second request discards the earlier interstitial even if it was loaded and not yet shown.
    if (interstitial != 0) service.destroyInterstitial(interstitial);
    interstitial = service.createInterstitial(AdNetworkID_Android::AD_MOB_INTERSTITIAL_ID);
    service.subscribe(interstitial, interstitialEvent);
    service.loadInterstitial(interstitial, AdRequest{});
}

// Does not wait for a load: before any request it returns silently, and during loading it just
// logs, so the caller has to try again later.
void AdManager::ShowInterstitial() {
    if (interstitial == 0) return;
    AdService& service = ads();
    if (service.isLoaded(interstitial)) service.show(interstitial);
    else
        debugLog("Interstitial is not ready yet");
}

void AdManager::destroyBannerr() {
    if (bannerView == 0) return;
    ads().destroyBanner(bannerView);
    // Clearing the handle makes a repeated call return early instead of destroying the same banner
    // twice.
    bannerView = 0;
}

static const Registration<AdManager> registration("AdManager", [](ClassBuilder<AdManager>& c) {
    // Registered as static operations because the methods use only shared state and need no
    // AdManager instance.
    c.staticOp("RequestBanner", &AdManager::RequestBanner);
    c.staticOp("RequestInterstitial", &AdManager::RequestInterstitial);
    c.staticOp("ShowInterstitial", &AdManager::ShowInterstitial);
    c.staticOp("destroyBannerr", &AdManager::destroyBannerr);
    c.flag("bannerView", &AdManager::bannerView);
    c.flag("interstitial", &AdManager::interstitial);
});

}  // namespace hc
