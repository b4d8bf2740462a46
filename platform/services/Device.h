#pragma once
// The device the game runs on: platform name, vibration, opening addresses,
// quitting. Addresses are checked against an allowed list of schemes and
// opened without a shell; headless runs record them instead of opening.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"

namespace hc {

class Device : public Service {
public:
    explicit Device(World& world);
    ~Device() override;

    // "android" or "desktop", as the game believes. Read from and written to
    // the World (World::android / World::setAndroid), so both always agree.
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
    // Every accepted address, oldest first.
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }
    // Whether accepted addresses are really handed to the desktop (window mode).
    bool launchForReal = false;

    // Asks the application to quit.
    void quit();

    // True when `url` passes the scheme and character checks.
    [[nodiscard]] static bool allowedUrl(std::string_view url);
    // Why `url` is refused ("" when it is allowed). Rules: only characters RFC
    // 3986 allows (no controls, spaces or raw non-ASCII; '%' must start a
    // valid escape); scheme http/https ("//" and a non-empty host, no user
    // name), market ("//" and a page), mailto (a non-empty rest).
    [[nodiscard]] static std::string urlProblem(std::string_view url);
    // `text` with controls, non-ASCII, quotes and backslashes escaped (for logs).
    [[nodiscard]] static std::string printable(std::string_view text);

    // Reaps finished xdg-open processes.
    void beginFrame(World&) override;

private:
    World& world_;
    int vibrations_ = 0;
    std::string lastOpened_;
    std::vector<std::string> opened_;
    std::vector<int> children_;  // xdg-open processes not yet reaped
    void reapChildren();
};

}  // namespace hc
