/*
 * Formats content problems as one readable line and works out the "did you mean" hints that go
 * into their fixes. The hints rest on an edit distance that ignores letter case: closestName picks
 * the nearest known name within a limit that grows with the name's length, and suggestionFix puts
 * that guess before a shortened list of choices.
 */
#include "platform/core/ContentError.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cctype>

namespace hc {

std::string ContentError::toString() const {
    std::string s = file;
    if (!location.empty()) s += ":" + location;
    s += ": ";
    if (!object.empty()) s += "object \"" + object + "\"";
    if (!component.empty())
        s += std::string(object.empty() ? "" : ", ") + component + (field.empty() ? "" : "." + field);
    if (!object.empty() || !component.empty()) s += ": ";
    s += message;
    if (!fix.empty()) s += " (fix: " + fix + ")";
    return s;
}

namespace {

std::size_t editDistance(std::string_view a, std::string_view b) {
    // Two rows of the distance table are enough, as each cell needs only its left, upper and
    // upper-left neighbours.
    std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
        }
        // The finished row becomes `prev`, which is why the result is read from `prev` and is
        // right for an empty `a` too.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

}  // namespace

std::string closestName(std::string_view name, const std::vector<std::string>& known) {
    // Long names get a little more slack; very long inputs are not worth comparing.
    if (name.size() > 200) return {};
    // A name of 3 letters allows 2 edits, one of 6 allows 3, and from 9 letters on the limit stays
    // at 4.
    const std::size_t limit = std::max<std::size_t>(2, std::min<std::size_t>(4, name.size() / 3 + 1));
    std::string best;
    std::size_t bestD = limit + 1;
    for (const std::string& k : known) {
        const std::size_t d = editDistance(name, k);
        // On a tie the earlier name wins. The second test refuses a match with nothing in common:
        // "ab" and "xy" are 2 edits apart, within the limit, but that replaces every letter.
        if (d < bestD && d < std::max(name.size(), k.size())) {
            bestD = d;
            best = k;
        }
    }
    return best;
}

std::string suggestionFix(std::string_view name, const std::vector<std::string>& known, std::string_view noun) {
    std::string fix;
    if (const std::string guess = closestName(name, known); !guess.empty()) fix = "did you mean \"" + guess + "\"? ";
    std::string list;
    constexpr std::size_t kShown = 12;  // a long list would bury the hint
    // The guess above searched the full list, so it may name an entry that is cut off here. With
    // 15 names, 12 are shown, then "... (3 more)".
    for (std::size_t i = 0; i < known.size() && i < kShown; ++i) list += (list.empty() ? "" : ", ") + known[i];
    if (known.size() > kShown) list += ", ... (" + std::to_string(known.size() - kShown) + " more)";
    if (list.empty()) return fix + "there are no " + std::string(noun);
    return fix + std::string(noun) + ": " + list;
}

ContentError ContentError::about(const Component& c, std::string field, std::string message, std::string fix) {
    ContentError e;
    e.object = c.object().path();
    e.component = c.className();
    e.field = std::move(field);
    e.message = std::move(message);
    e.fix = std::move(fix);
    return e;
}

}  // namespace hc
