/*
 * Simulates adverts by turning each load or show into a queued event instead of calling back at
 * once. Banners and full-screen adverts share one map and one id sequence, told apart by a flag.
 * Loads, shows and closes all go through post into queue_, and beginFrame drains it, updates the
 * advert's state and then calls its subscribers. A full-screen advert is created, subscribed to,
 * loaded, and shown only after its Loaded event has been delivered; showing_ allows one on screen
 * at a time.
 */
#include "platform/services/AdService.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

const std::string AdService::kNoFillMessage =
    "No fill: the ad request was successful, but no ad was returned due to lack of ad inventory (error code 3)";

AdService::AdService(World& world) : world_(world) {}

void AdService::initialize(const std::string& appId) {
    // A malformed id is only logged; the service still counts as initialized.
    if (appId.find('~') == std::string::npos)
        debugLog("AdService: application id \"" + appId + "\" does not look like \"publisher~number\"");
    initialized_ = true;
}

int AdService::create(const std::string& unitId, bool banner) {
    // Ids start at 1 and are not reused, so 0 can mean "none" in showing_ and a stale id cannot
    // reach a newer advert.
    const int id = nextId_++;
    Ad ad;
    ad.banner = banner;
    ad.unitId = unitId;
    ads_.emplace(id, std::move(ad));
    return id;
}

// An id of the wrong kind counts as missing: passing a banner's id to show logs and gives null.
// The pointer stays valid while other adverts are added, but not after this one is erased.
AdService::Ad* AdService::find(int id, bool banner, const char* what) {
    const auto it = ads_.find(id);
    if (it == ads_.end() || it->second.banner != banner) {
        debugLog(std::string("AdService: ") + what + ": no " + (banner ? "banner" : "advert") + " with id " +
                 std::to_string(id));
        return nullptr;
    }
    return &it->second;
}

// The outcome is fixed here, so a later setFill does not change an event already queued.
void AdService::request(int id) {
    if (fill_) post(id, AdEvent::Loaded);
    else
        post(id, AdEvent::FailedToLoad, kNoFillMessage);
}

int AdService::createBanner(const std::string& unitId, BannerSize, BannerPosition) { return create(unitId, true); }

void AdService::loadBanner(int banner, const AdRequest&) {
    if (find(banner, true, "loadBanner")) request(banner);
}

void AdService::destroyBanner(int banner) {
    if (find(banner, true, "destroyBanner")) remove(banner);
}

int AdService::createInterstitial(const std::string& unitId) { return create(unitId, false); }

void AdService::loadInterstitial(int ad, const AdRequest&) {
    if (!find(ad, false, "loadInterstitial")) return;
    // Counted before the outcome is known, so loads that fail for lack of fill are included.
    ++requested_;
    request(ad);
}

bool AdService::isLoaded(int ad) const {
    const auto it = ads_.find(ad);
    return it != ads_.end() && it->second.loaded;
}

void AdService::show(int ad) {
    Ad* a = find(ad, false, "show");
    if (!a) return;
    if (!a->loaded) {
        debugLog("AdService: show: advert " + std::to_string(ad) + " is not loaded");
        return;
    }
    // Refusing before loaded is cleared keeps the advert ready to be shown later.
    if (showing_ != 0) {
        debugLog("AdService: show: advert " + std::to_string(showing_) + " is already on screen");
        return;
    }
    // A full-screen advert is used once: load it again to show it again.
    a->loaded = false;
    ++shown_;
    showing_ = ad;
    openingDelivered_ = false;
    post(ad, AdEvent::Opening);
}

void AdService::destroyInterstitial(int ad) {
    if (find(ad, false, "destroyInterstitial")) remove(ad);
}

void AdService::remove(int id) {
    ads_.erase(id);
    // Drops events still queued; those already moved into beginFrame's local list are skipped by
    // its lookup.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const Pending& p) { return p.id == id; }),
                 queue_.end());
    // Frees the screen without posting Closed, since the subscribers went with the advert.
    if (showing_ == id) showing_ = 0;
}

void AdService::subscribe(int id, AdHandler handler) { subscribe(id, nullptr, std::move(handler)); }

void AdService::subscribe(int id, const Component* owner, AdHandler handler) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) {
        debugLog("AdService: subscribe: no banner or advert with id " + std::to_string(id));
        return;
    }
    Handler h;
    h.handler = std::move(handler);
    h.owner = owner;
    it->second.subscribers.push_back(std::move(h));
}

// An empty reference means no owner was given, which must not be mistaken for an owner that has
// died.
bool AdService::ownerGone(const Handler& h) { return !h.owner.empty() && !h.owner.get(); }

int AdService::bannerCount() const {
    return static_cast<int>(std::count_if(ads_.begin(), ads_.end(), [](const auto& p) { return p.second.banner; }));
}

int AdService::interstitialCount() const {
    return static_cast<int>(std::count_if(ads_.begin(), ads_.end(), [](const auto& p) { return !p.second.banner; }));
}

void AdService::closeShowing() {
    if (showing_ == 0) return;
    const int id = showing_;
    // Cleared before Closed is delivered, so a Closed handler can show another advert straight
    // away.
    showing_ = 0;
    openingDelivered_ = false;
    post(id, AdEvent::Closed);
}

void AdService::post(int id, AdEvent e, std::string message) { queue_.push_back({id, e, std::move(message)}); }

// With autoClose, show during frame 1 delivers Opening at the start of frame 2 and Closed at the
// start of frame 3. Closing comes before the queue is taken, so Closed goes out in the same call.
void AdService::beginFrame(World&) {
    // A headless advert stays on screen for the frame its Opening arrived in,
    // and closes by itself at the start of the next one.
    if (autoClose && showing_ != 0 && openingDelivered_) closeShowing();
    if (queue_.empty()) return;
    // Handlers may create, load, show or destroy adverts: what they post goes
    // to the fresh queue (delivered next frame); the ad is looked up again
    // before every handler, so one destroyed mid-delivery gets nothing more.
    std::vector<Pending> due;
    due.swap(queue_);
    for (const Pending& p : due) {
        auto it = ads_.find(p.id);
        if (it == ads_.end()) continue;
        // Set before the handlers run, so isLoaded is already true inside a Loaded handler.
        if (p.event == AdEvent::Loaded) it->second.loaded = true;
        if (p.event == AdEvent::FailedToLoad) it->second.loaded = false;
        if (p.event == AdEvent::Opening && showing_ == p.id) openingDelivered_ = true;
        // Fixed up front: a handler subscribed during delivery first hears the next event.
        const std::size_t count = it->second.subscribers.size();
        for (std::size_t i = 0; i < count; ++i) {
            it = ads_.find(p.id);
            if (it == ads_.end()) break;
            Handler& h = it->second.subscribers[i];
            if (!h.handler || ownerGone(h)) {
                // Emptied rather than erased, so the indexes of the remaining handlers do not
                // shift during the loop.
                h.handler = nullptr;  // dead owner: never called again (pruned below)
                continue;
            }
            AdHandler call = h.handler;  // a copy: the list may grow while it runs
            call(p.event, p.message);
        }
        it = ads_.find(p.id);
        if (it != ads_.end()) {
            auto& subs = it->second.subscribers;
            subs.erase(std::remove_if(subs.begin(), subs.end(), [](const Handler& h) { return !h.handler; }),
                       subs.end());
        }
    }
}

void AdService::sceneLoaded(World&, Scene&) {
    // Handlers owned by components of the old scene are gone with it.
    for (auto& [id, ad] : ads_) {
        // Handlers without an owner are kept across scenes.
        auto& subs = ad.subscribers;
        subs.erase(std::remove_if(subs.begin(), subs.end(), [](const Handler& h) { return ownerGone(h); }), subs.end());
    }
}

static const ServiceRegistration<AdService> reg(30);

}  // namespace hc
