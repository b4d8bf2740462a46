/*
 * Starts loading the chosen level in the background and shows its progress as the fill of an Image
 * on the same object.
 */
#include "flow/loadingbar.h"

#include <algorithm>
#include <string>

#include "flow/LevelSelection.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace hc {

void loadingbar::onStart() {
    // The number picks the scene by name: 7 loads "level7".
    const std::string name = "level" + std::to_string(LevelSelection::lnumber);
    load_ = world().loadSceneAsync(name);
    if (!load_) debugLog("loadingbar: cannot load \"" + name + "\" (no such scene); choose a level button 1..15");
    if (Image* bar = get<Image>()) bar->setFill(0);
    else
        debugLog("loadingbar: no Image on \"" + object().path() + "\" to fill");
}

void loadingbar::onFrame() {
    Image* bar = get<Image>();
    if (!bar || !load_) return;
    // A bar filled on the previous frame is emptied for one frame, so while progress stays at 1 it
    // alternates between full and empty.
    if (restart_) {
        bar->setFill(0);
        restart_ = false;
        return;
    }
    bar->setFill(std::clamp(load_->progress, 0.0f, 1.0f));
    restart_ = bar->fillAmount >= 1.0f;
}

static const Registration<loadingbar> registration("loadingbar", nullptr);

}  // namespace hc
