#pragma once
// Feedback mail and store links (main menu buttons).
#include <string>

#include "platform/core/Component.h"

namespace hc {

class AdNetwork : public Component {
public:
    // Feedback mail subject: the product's display name.
    static std::string EMAIL_SUBJECT;
    // Feedback e-mail address.
    static std::string EMAIL_ID;

    // Composes the feedback mail through the native mail plug-in (fire and forget).
    static void SendFeedbackMail();
    // Opens the developer's store page.
    static void moreAppsLink();
    // Opens this app's store details page ("&hl=en" appended).
    static void rateUsLink();
    // Logs "Adnetworks Initialized " when "ad_flag" is not 2 on an Android device.
    void loadAdNetwork();
};

}  // namespace hc
