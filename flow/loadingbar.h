#pragma once
// The loading bar on the level-selection loading panel: loads the chosen
// level ("level" followed by LevelSelection.lnumber) and shows its progress.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace hc {

class loadingbar : public Component {
public:
    void onStart() override;
    void onFrame() override;

private:
    std::shared_ptr<AsyncLoad> load_;  // the pending load (null when the name was unknown)
    bool restart_ = false;             // the bar showed full last frame: start again from empty
};

}  // namespace hc
