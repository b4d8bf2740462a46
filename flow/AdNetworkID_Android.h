#pragma once
// The deployment record of advertising and store identifiers, filled at
// program load. Every value here is an example placeholder, not a live id.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class AdNetworkID_Android : public Component {
public:
    // Advertising application id: publisher prefix, "~", ten digits.
    static std::string appId;
    // Banner ad unit id: publisher prefix, "/", ten digits.
    static std::string AD_MOB_ID;
    // Full-screen ad unit id, same form as the banner id.
    static std::string AD_MOB_INTERSTITIAL_ID;
    // Store package name (reverse domain form).
    static std::string PACKAGE_NAME;
    // Product display name.
    static std::string APP_NAME;
    // The developer's page in the app store.
    static std::string MORE_APPS_URL;
    // Store app-details page; the package name is appended.
    static std::string STORE_DETAILS_URL;
    // Version text sent with feedback mail.
    static std::string EMAIL_VERSION;
    // Feedback subject: "Issues with " and the product name.
    static std::string EMAIL_SUBJECT;
    // Feedback e-mail address.
    static std::string EMAIL_ID;

    // Logs "Adnetworks Initialized " when "ad_flag" is not 2 on an Android device.
    static void LoadAdNetworks();
};

}  // namespace hc
