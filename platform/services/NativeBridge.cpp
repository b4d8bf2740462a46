/*
 * Routes named calls with text arguments to one of two built-in behaviours, an exit confirmation
 * or a mail composer, chosen by the kind bound to a class name. Bindings live in one program-wide
 * table, while handles, the call record and the dialog state belong to each bridge. A caller first
 * gets an object through callStatic, then passes it to call, which checks its handle before
 * acting. Mail ends as a percent-encoded mailto URL handed to Device; a confirmed exit ends in
 * World::quit.
 */
#include "platform/services/NativeBridge.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"

namespace hc {

namespace {

// Builds call text for the log; with no arguments it gives `Class.method()`.
std::string describe(const std::string& className, const std::string& method, const std::vector<std::string>& args) {
    std::string out = className + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += "\"" + Device::printable(args[i]) + "\"";
    }
    return out + ")";
}

// The map is a function-local static, so it is constructed on first use. PluginDefinition objects
// in other source files may run before this file's own statics, and a plain global map might not
// exist yet.
std::map<std::string, NativeBridge::PluginKind>& plugins() {
    static std::map<std::string, NativeBridge::PluginKind> byName;
    return byName;
}

}  // namespace

NativeBridge::PluginDefinition::PluginDefinition(const std::string& className, PluginKind kind) {
    plugins().insert_or_assign(className, kind);
}

const NativeBridge::PluginKind* NativeBridge::pluginKind(const std::string& className) {
    const auto it = plugins().find(className);
    return it == plugins().end() ? nullptr : &it->second;
}

NativeBridge::NativeBridge(World& world) : world_(world) {}

NativeObject NativeBridge::callStatic(const std::string& className, const std::string& method,
                                      const std::vector<std::string>& args) {
    // Recorded before any check, so calls() also lists the calls that are rejected below.
    calls_.push_back({className, method, args});
    if (!pluginKind(className)) {
        debugLog("NativeBridge: no plug-in class \"" + Device::printable(className) + "\" (call " +
                 describe(className, method, args) + " ignored)");
        return {};
    }
    if (method != "instance") {
        debugLog("NativeBridge: plug-in class " + className + " has no class-level method \"" +
                 Device::printable(method) + "\" (only \"instance\")");
        return {};
    }
    // operator[] inserts 0 for a class not seen before, and real handles start at 1, so 0 means
    // "no object yet". Repeated "instance" calls return the same handle.
    int& handle = instances_[className];
    if (handle == 0) handle = nextHandle_++;
    return {className, handle};
}

void NativeBridge::call(const NativeObject& target, const std::string& method, const std::vector<std::string>& args) {
    calls_.push_back({target.className, method, args});
    const auto it = instances_.find(target.className);
    // The handle must be the one issued for that same class name; an object built by hand or left
    // default is refused.
    if (!target.valid() || it == instances_.end() || it->second != target.handle) {
        debugLog("NativeBridge: " + describe(target.className, method, args) +
                 " on an invalid plug-in object (get one with callStatic(class, \"instance\"))");
        return;
    }
    // The dereference relies on callStatic adding to instances_ only after pluginKind succeeded,
    // and on bindings being replaced but never removed.
    const PluginKind kind = *pluginKind(target.className);  // only known classes have objects
    if (kind == PluginKind::ExitDialog && method == "CreateExitDialog") {
        if (!args.empty()) debugLog("NativeBridge: CreateExitDialog takes no arguments; extra ones ignored");
        // Creating the dialog prepares it; it is shown only when asked to (showExitDialog).
        exitDialogCreated_ = true;
        return;
    }
    if (kind == PluginKind::MailComposer && method == "sendEmail") {
        if (args.size() != 4) {
            debugLog("NativeBridge: sendEmail takes 4 texts (subject, package, version, address), got " +
                     std::to_string(args.size()));
            return;
        }
        lastMail_ = args;
        world_.service<Device>().openUrl(mailtoUrl(args[0], args[1], args[2], args[3]));
        return;
    }
    debugLog("NativeBridge: plug-in " + target.className + " has no method \"" + Device::printable(method) + "\"");
}

std::string NativeBridge::lastMail() const {
    std::string out;
    for (std::size_t i = 0; i < lastMail_.size(); ++i) {
        if (i) out += " | ";
        out += lastMail_[i];
    }
    return out;
}

void NativeBridge::answerExitDialog(bool yes) {
    if (!exitDialog_) {
        debugLog("NativeBridge: exit dialog answered but none is shown");
        return;
    }
    // Only the shown state is cleared; the dialog stays created, so showExitDialog can show it
    // again after a "no".
    exitDialog_ = false;
    if (yes) world_.quit();
}

std::string NativeBridge::percentEncode(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index before `digits`.
        // As unsigned, 0xC3 gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string NativeBridge::percentDecode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hex, otherwise the '%' is copied as plain text: "%4" and
        // "%zz" stay unchanged.
        if (text[i] == '%' && i + 2 < text.size() && value(text[i + 1]) >= 0 && value(text[i + 2]) >= 0) {
            out += static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2]));
            // Together with the loop's own increment this passes the whole escape, so output is
            // never decoded twice: "%2541" becomes "%41", not "A".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string NativeBridge::mailBody(const std::string& package, const std::string& version) {
    return "Package: " + package + "\r\nVersion: " + version + "\r\n\r\n";
}

std::string NativeBridge::mailtoUrl(const std::string& subject, const std::string& package, const std::string& version,
                                    const std::string& address) {
    // Each part is encoded before joining, so the only bare '?', '&' and '=' are the separators
    // written here. The body's line breaks become "%0D%0A" and an '@' in the address "%40".
    return "mailto:" + percentEncode(address) + "?subject=" + percentEncode(subject) +
           "&body=" + percentEncode(mailBody(package, version));
}

static const ServiceRegistration<NativeBridge> reg(60);

}  // namespace hc
