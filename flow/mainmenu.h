#pragma once
// The main menu (scene index 0): starts the adverts, the play, feedback and
// more-apps buttons, and the exit confirmation opened by the back key.
#include "platform/core/Component.h"

namespace hc {

class mainmenu : public Component {
public:
    ObjectRef dialogexit;        // exit confirmation panel
    ObjectRef mainmenudialoges;  // main menu panel

    void onStart() override;
    void onFrame() override;

    // Loads the level selection (index 2).
    void GamePlay();
    // Opens the feedback mail.
    void FeedBack();
    // Opens the developer's store page.
    void MoreApps();
    // Quits the application (exit panel).
    void Yes();
    // Closes the exit panel and requests a fresh full-screen advert.
    void No();
};

}  // namespace hc
