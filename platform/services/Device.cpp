/*
 * Lets the game open web, mail and store addresses, and forwards platform queries and quitting to
 * the world. An address first passes urlProblem, which returns an empty string for an acceptable
 * one and a reason otherwise; openUrl logs that reason and stops. Accepted addresses are recorded,
 * and only when launchForReal is set is a separate xdg-open process started. Its process id stays
 * in children_ until reapChildren, run each frame, before each launch and at destruction, finds
 * that it has ended.
 */
#include "platform/services/Device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/World.h"

extern char** environ;

namespace hc {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Characters RFC 3986 allows in a URI: unreserved, reserved (gen-delims and
// sub-delims) and '%' (checked separately as the start of an escape).
bool uriChar(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    // strchr also matches the terminating zero of its list, so a zero byte has to be excluded
    // explicitly.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// Converts ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string hex2(unsigned char c) {
    static const char* digits = "0123456789ABCDEF";
    // High four bits first: 0x1F gives '1' then 'F'.
    return {digits[c >> 4], digits[c & 15]};
}

// The host of an http(s) authority: a registered name, IPv4 or a bracketed IPv6 literal.
std::string hostProblem(std::string_view authority) {
    if (authority.empty()) return "the address has no host";
    if (authority.find('@') != std::string_view::npos) return "user names or passwords in the address are not allowed";
    // Splits into host and port. "host:8080" gives "host" and "8080"; "[::1]:80" gives "[::1]" and
    // "80", the brackets keeping the colons of the IPv6 literal apart from the one before the
    // port.
    std::string_view host = authority;
    std::string_view port;
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return "unterminated IPv6 host";
        for (char c : host.substr(1, close - 1))
            if (!isHex(c) && c != ':' && c != '.') return "malformed IPv6 host";
        // The closing bracket directly after the opening one means an empty literal, "[]".
        if (close == 1) return "the address has no host";
        std::string_view rest = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return "malformed host";
            port = rest.substr(1);
        }
    } else {
        // Splits at the first colon, so in "a:b:c" the port becomes "b:c" and fails the digit test
        // below.
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (host.empty()) return "the address has no host";
        for (char c : host)
            if (!isAlpha(c) && !isDigit(c) && c != '-' && c != '.') return "malformed host";
        if (host.front() == '-' || host.front() == '.') return "malformed host";
    }
    // An empty port, as in "host:", passes both this loop and the length test.
    for (char c : port)
        if (!isDigit(c)) return "malformed port";
    if (port.size() > 5) return "malformed port";
    return {};
}

}  // namespace

Device::Device(World& world) : world_(world) {}

// Collects only children that have already ended; a launched program still running is not waited
// for.
Device::~Device() { reapChildren(); }

std::string Device::platformName() const { return isAndroid() ? "android" : "desktop"; }

bool Device::isAndroid() const { return world_.android(); }

void Device::setAndroid(bool on) { world_.setAndroid(on); }

std::string Device::urlProblem(std::string_view url) {
    if (url.empty()) return "empty address";
    // Characters first: nothing that could end the argument, start a new line
    // or be read differently by the program that receives the address.
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f) return "control character 0x" + hex2(c) + " at " + std::to_string(i);
        if (c == ' ') return "space at " + std::to_string(i) + " (percent-encode it)";
        if (c >= 0x80) return "non-ASCII byte at " + std::to_string(i) + " (percent-encode it)";
        if (!uriChar(static_cast<char>(c)))
            return std::string("character '") + static_cast<char>(c) + "' at " + std::to_string(i) +
                   " is not allowed in an address";
        // The length test comes first so that the two digits are read only when they exist. In
        // "a%2" the '%' is at 1 and the size is 3, so 1 + 2 >= 3 reports a malformed escape.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return "malformed percent escape at " + std::to_string(i);
    }
    // The scheme: letter, then letters, digits, '+', '-', '.', up to ':'.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "no scheme";
    if (!isAlpha(url[0])) return "malformed scheme";
    for (char c : url.substr(0, colon))
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return "malformed scheme";
    // Lowercased so that "HTTP:" and "http:" are treated alike.
    const std::string scheme = lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//") return scheme + " address without \"//\"";
        const std::string_view after = rest.substr(2);
        // The authority ends at the first '/', '?' or '#': "//host:8080/a?b" passes on
        // "host:8080". With none of them, find_first_of returns npos and substr takes the whole
        // remainder.
        return hostProblem(after.substr(0, after.find_first_of("/?#")));
    }
    if (scheme == "market") {
        // market://details?id=PACKAGE, market://search?q=WORDS
        if (rest.substr(0, 2) != "//") return "market address without \"//\"";
        const std::string_view after = rest.substr(2);
        const std::string_view what = after.substr(0, after.find_first_of("/?#"));
        if (what.empty()) return "market address without a page (details, search, ...)";
        for (char c : what)
            if (!isAlpha(c) && !isDigit(c) && c != '-' && c != '.') return "malformed market page";
        return {};
    }
    if (scheme == "mailto") {
        if (rest.empty()) return "mailto address without a recipient";
        if (rest.substr(0, 2) == "//") return "malformed mailto address";
        return {};
    }
    // Schemes are refused unless handled above, so supporting a new one means adding a branch with
    // its own checks.
    return "scheme \"" + scheme + ":\" is not allowed (only http, https, mailto, market)";
}

bool Device::allowedUrl(std::string_view url) { return urlProblem(url).empty(); }

// Makes refused text fit for one quoted log line: a newline becomes \x0A, and quotes and
// backslashes gain a backslash.
std::string Device::printable(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f || c == '\\' || c == '"')
            out += (c == '\\' || c == '"') ? std::string("\\") + ch : "\\x" + hex2(c);
        else
            out += ch;
    }
    return out;
}

// True means the address was accepted and recorded, not that a program opened it; a failed launch
// also returns true.
bool Device::openUrl(std::string_view url) {
    const std::string problem = urlProblem(url);
    if (!problem.empty()) {
        debugLog("Device: refused to open \"" + printable(url) + "\": " + problem);
        return false;
    }
    lastOpened_ = std::string(url);
    opened_.push_back(lastOpened_);
    if (!launchForReal) {
        debugLog("Device: open " + lastOpened_ + " (headless: recorded, not launched)");
        return true;
    }
    reapChildren();
    // No shell: xdg-open gets the address as its one argument. The address
    // starts with a letter (the scheme), so it cannot be taken for an option.
    std::string program = "xdg-open";
    std::string argument = lastOpened_;
    // The argument array takes writable pointers and must end with a null pointer; both strings
    // live until the spawn call has returned.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, hence strerror(rc)
    // below.
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        debugLog("Device: could not start xdg-open for " + lastOpened_ + ": " + std::strerror(rc));
        return true;
    }
    children_.push_back(pid);
    debugLog("Device: opened " + lastOpened_);
    return true;
}

void Device::reapChildren() {
    for (std::size_t i = 0; i < children_.size();) {
        int status = 0;
        // WNOHANG keeps this from blocking the frame: 0 means the child is still running. Its
        // process id means it has ended and been collected, and -1 means it cannot be waited for;
        // both drop the entry.
        const pid_t r = ::waitpid(children_[i], &status, WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        // The index stays put because the next entry has moved into this place.
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Device::beginFrame(World&) {
    if (!children_.empty()) reapChildren();
}

void Device::quit() { world_.quit(); }

static const ServiceRegistration<Device> reg(50);

}  // namespace hc
