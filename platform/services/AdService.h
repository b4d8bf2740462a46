#pragma once
// A simulated advertising service with the operations the game's advert
// manager uses: banners and full-screen adverts, created for an ad unit id,
// loaded with a request, shown, destroyed. Results arrive as events on the
// game thread at the start of a later frame, never inside the call. Requests
// are filled by default; setFill(false) makes loads fail with a message.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/ComponentRef.h"
#include "platform/core/Service.h"

namespace hc {

class Component;

enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, LeftApplication };
enum class BannerSize { Standard };  // 320 x 50
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// A default ad request (targeting is not used by the game).
struct AdRequest {
    std::vector<std::string> keywords;
};

// An event handler: the event and, for FailedToLoad, the service's message.
using AdHandler = std::function<void(AdEvent, const std::string& message)>;

class AdService : public Service {
public:
    explicit AdService(World& world);

    // The FailedToLoad message when fill is off.
    static const std::string kNoFillMessage;

    // Starts the service with the application id ("publisher~number").
    void initialize(const std::string& appId);
    [[nodiscard]] bool initialized() const { return initialized_; }

    // --- banners --------------------------------------------------------
    // Creates a banner for `unitId`; returns its id (> 0).
    int createBanner(const std::string& unitId, BannerSize size, BannerPosition position);
    void loadBanner(int banner, const AdRequest& request);
    void destroyBanner(int banner);

    // --- full-screen adverts --------------------------------------------
    int createInterstitial(const std::string& unitId);
    void loadInterstitial(int ad, const AdRequest& request);
    // True once the Loaded event has been delivered (false again after a
    // failed load, and after the advert is shown: load it again to re-show).
    [[nodiscard]] bool isLoaded(int ad) const;
    // Shows a loaded advert (Opening follows; Closed when it is dismissed).
    // Does nothing (logged) when it is not loaded or another advert is on screen.
    void show(int ad);
    void destroyInterstitial(int ad);

    // Subscribes `handler` to the events of banner or advert `id` (ids are unique across both).
    // Events are delivered in beginFrame; handlers may call back into the
    // service (what they cause arrives in a later frame). Destroying an ad
    // drops its subscriptions and its undelivered events.
    void subscribe(int id, AdHandler handler);
    // The same, owned by `owner`: never called once that component is
    // removed (dropped at the latest when the next scene loads).
    void subscribe(int id, const Component* owner, AdHandler handler);

    // --- simulation controls and counts (scenario `ads` queries) ----------
    // interstitialsRequested: loadInterstitial calls on existing adverts;
    // interstitialsShown: shows that put an advert on screen; bannerCount and
    // interstitialCount: those created and not destroyed.
    void setFill(bool fill) { fill_ = fill; }
    [[nodiscard]] bool fill() const { return fill_; }
    [[nodiscard]] int interstitialsRequested() const { return requested_; }
    [[nodiscard]] int interstitialsShown() const { return shown_; }
    [[nodiscard]] int bannerCount() const;
    [[nodiscard]] int interstitialCount() const;
    // The full-screen advert on screen now (0: none). Headless runs close it
    // by themselves on the next frame; the window closes it on a click.
    [[nodiscard]] int showing() const { return showing_; }
    void closeShowing();
    // Whether a shown advert closes itself (headless) or waits for the player.
    bool autoClose = true;

    void beginFrame(World&) override;
    void sceneLoaded(World&, Scene&) override;

private:
    struct Handler {
        AdHandler handler;                    // empty: dropped
        ComponentRef<const Component> owner;  // empty: not owned (the caller keeps it valid)
    };
    struct Ad {
        bool banner = false;
        std::string unitId;
        bool loaded = false;
        std::vector<Handler> subscribers;
    };
    struct Pending {
        int id;
        AdEvent event;
        std::string message;
    };
    void post(int id, AdEvent e, std::string message = {});
    int create(const std::string& unitId, bool banner);
    Ad* find(int id, bool banner, const char* what);
    void request(int id);
    void remove(int id);
    static bool ownerGone(const Handler& h);

    World& world_;
    std::map<int, Ad> ads_;
    std::vector<Pending> queue_;
    int nextId_ = 1;
    int requested_ = 0, shown_ = 0, showing_ = 0;
    bool fill_ = true;
    bool initialized_ = false;
    bool openingDelivered_ = false;  // the showing advert's Opening has been delivered
};

}  // namespace hc
