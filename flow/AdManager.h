#pragma once
// The advert manager: at most one banner and one full-screen advert at a
// time, over the advertising service. Results arrive as logged events; a
// failure never blocks the game.
#include "platform/core/Component.h"

namespace hc {

class AdManager : public Component {
public:
    // The current banner's service id (0: none); lives for the whole run.
    static inline int bannerView = 0;
    // The current full-screen advert's service id (0: none); lives for the whole run.
    static inline int interstitial = 0;

    // Replaces the banner with a new standard top-left banner for AD_MOB_ID and loads it.
    static void RequestBanner();
    // Replaces the full-screen advert with a new one for AD_MOB_INTERSTITIAL_ID and loads it.
    static void RequestInterstitial();
    // Shows the full-screen advert if it is loaded; logs when it is not ready yet.
    static void ShowInterstitial();
    // Removes the current banner (bound to scene content).
    static void destroyBannerr();
};

}  // namespace hc
