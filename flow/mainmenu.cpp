/*
 * Swaps the menu panel for the exit dialog on the back key, and No swaps them back. The dialog's
 * own active state is the only record kept here of which is up. Full-screen adverts are requested
 * ahead, at start and on No, then shown on the back key.
 */
#include "flow/mainmenu.h"

#include "flow/AdManager.h"
#include "flow/AdNetwork.h"
#include "flow/AdNetworkID_Android.h"
#include "flow/BuildList.h"
#include "flow/PointerRay.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/Device.h"

namespace hc {

namespace {}  // namespace

void mainmenu::onStart() {
    // The advert service is given its app id before the first requests go out.
    world().service<AdService>().initialize(AdNetworkID_Android::appId);
    AdManager::RequestBanner();
    AdManager::RequestInterstitial();
}

void mainmenu::onFrame() {
    if (!androidBackReleased()) return;
    // Already asking: a second back press must not stack another advert.
    if (SceneObject* panel = dialogexit.get(); panel && panel->activeSelf()) return;
    // Uses the advert requested in onStart or by the last No.
    AdManager::ShowInterstitial();
    setShown(dialogexit, true);
    setShown(mainmenudialoges, false);
}

void mainmenu::GamePlay() { world().loadScene(buildlist::kLevelSelection); }

void mainmenu::FeedBack() {
    AdNetwork::SendFeedbackMail();
    debugLog("FeedBack");
}

void mainmenu::MoreApps() {
    AdNetwork::moreAppsLink();
    debugLog("MoreApps");
}

void mainmenu::Yes() { world().service<Device>().quit(); }

void mainmenu::No() {
    setShown(dialogexit, false);
    setShown(mainmenudialoges, true);
    AdManager::RequestInterstitial();
}

// These strings are the names the members are registered under, separate from the C++ identifiers.
static const Registration<mainmenu> registration("mainmenu", [](ClassBuilder<mainmenu>& c) {
    c.field("dialogexit", &mainmenu::dialogexit);
    c.field("mainmenudialoges", &mainmenu::mainmenudialoges);
    c.op("GamePlay", &mainmenu::GamePlay);
    c.op("FeedBack", &mainmenu::FeedBack);
    c.op("MoreApps", &mainmenu::MoreApps);
    c.op("Yes", &mainmenu::Yes);
    c.op("No", &mainmenu::No);
});

}  // namespace hc
