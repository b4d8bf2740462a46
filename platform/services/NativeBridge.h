#pragma once
// The bridge to native platform plug-ins: a class-level call (such as
// "instance") yields a plug-in object; named calls with text arguments go to
// it. Two kinds of plug-in are served on this build, an exit-confirmation
// dialog and an e-mail composer; the game binds its own plug-in class names
// to them at program load (PluginDefinition). Every call is recorded (the
// scenario `mail` query reads the last feedback mail).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"

namespace hc {

// A handle to a native plug-in object (0: none).
struct NativeObject {
    std::string className;
    int handle = 0;
    [[nodiscard]] bool valid() const { return handle != 0; }
};

class NativeBridge : public Service {
public:
    explicit NativeBridge(World& world);

    // What a plug-in class does here: "CreateExitDialog" prepares the exit
    // confirmation; "sendEmail" composes a mail.
    enum class PluginKind { ExitDialog, MailComposer };
    // Binds a plug-in class name to its kind for the whole program; made as a
    // static object at program load (a later definition of a name replaces it).
    struct PluginDefinition {
        PluginDefinition(const std::string& className, PluginKind kind);
    };
    // The kind bound to `className`, or null when no plug-in has that name.
    [[nodiscard]] static const PluginKind* pluginKind(const std::string& className);

    // Class-level call, e.g. callStatic(kMailClass, "instance"); an unknown
    // class or method returns an invalid object and logs.
    NativeObject callStatic(const std::string& className, const std::string& method,
                            const std::vector<std::string>& args = {});
    // A call on a plug-in object: "CreateExitDialog" (no arguments) shows the
    // exit confirmation; "sendEmail" (subject, package, version, address)
    // composes the feedback mail (on the desktop: a mailto: address with every
    // part percent-encoded, opened through Device::openUrl).
    void call(const NativeObject& target, const std::string& method, const std::vector<std::string>& args = {});

    struct Call {
        std::string className, method;
        std::vector<std::string> args;
    };
    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    // The last mail's four texts joined with " | " ("" when none).
    [[nodiscard]] std::string lastMail() const;

    // The exit confirmation: prepared by "CreateExitDialog", shown by showExitDialog(), answered on screen.
    [[nodiscard]] bool exitDialogCreated() const { return exitDialogCreated_; }
    [[nodiscard]] bool exitDialogShown() const { return exitDialog_; }
    // Shows the prepared exit confirmation (false when none was created).
    bool showExitDialog() {
        if (exitDialogCreated_) exitDialog_ = true;
        return exitDialog_;
    }
    // The player's answer: yes quits the application, no closes the dialog.
    void answerExitDialog(bool yes);

    // Percent-encodes every byte outside the unreserved set (RFC 3986).
    [[nodiscard]] static std::string percentEncode(const std::string& text);
    // The inverse: "%XY" escapes become bytes (malformed ones are kept as they are).
    [[nodiscard]] static std::string percentDecode(std::string_view text);
    // The feedback mail's body: "Package: P\r\nVersion: V\r\n\r\n".
    [[nodiscard]] static std::string mailBody(const std::string& package, const std::string& version);
    // mailto:ADDRESS?subject=SUBJECT&body=BODY, every part percent-encoded, so
    // no text can end its part ('&', '?', '#', '=' are all escaped).
    [[nodiscard]] static std::string mailtoUrl(const std::string& subject, const std::string& package,
                                               const std::string& version, const std::string& address);

private:
    World& world_;
    std::vector<Call> calls_;
    std::vector<std::string> lastMail_;
    bool exitDialog_ = false;
    bool exitDialogCreated_ = false;
    int nextHandle_ = 1;
    std::map<std::string, int> instances_;  // plug-in class -> its one object's handle
};

}  // namespace hc
