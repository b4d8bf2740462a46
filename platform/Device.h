#pragma once
// The device the game runs on: platform name, vibration, opening addresses,
// quitting. Addresses are checked against an allowed list of schemes and
// opened without a shell; headless runs record them instead of opening.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Service.h"

namespace hc {

class Device : public Service {
public:
    explicit Device(World& world);

    // "android" or "desktop", as the game believes.
    [[nodiscard]] std::string platformName() const;
    [[nodiscard]] bool isAndroid() const;
    void setAndroid(bool on);

    // One device vibration (counted).
    void vibrate() { ++vibrations_; }
    [[nodiscard]] int vibrations() const { return vibrations_; }

    // Opens `url` in the browser or store app. Only http, https, mailto and the
    // store's "market" scheme are allowed; anything else (or a malformed
    // address) is refused and logged. Returns whether it was accepted.
    bool openUrl(std::string_view url);
    // The last accepted address ("" when none).
    [[nodiscard]] const std::string& lastOpened() const { return lastOpened_; }
    // Whether accepted addresses are really handed to the desktop (window mode).
    bool launchForReal = false;

    // Asks the application to quit.
    void quit();

    // True when `url` passes the scheme and character checks.
    [[nodiscard]] static bool allowedUrl(std::string_view url);

private:
    World& world_;
    int vibrations_ = 0;
    std::string lastOpened_;
};

}  // namespace hc
