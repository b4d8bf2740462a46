#pragma once
// One problem found in a content file, with everything needed to fix it.
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class Component;

struct ContentError {
    std::string file;       // content file, as given
    std::string location;   // JSON pointer inside the file ("/objects/0/components/1/success")
    std::string object;     // object path ("GUI/Heart/PauseLiL"), when known
    std::string component;  // component class, when known
    std::string field;      // field name, when known
    std::string message;    // what is wrong
    std::string fix;        // what would fix it

    // "file:location: object "x", Class.field: message (fix: ...)"
    [[nodiscard]] std::string toString() const;
    // A problem with `field` of component `c` of a loaded scene (a class's content check).
    [[nodiscard]] static ContentError about(const Component& c, std::string field, std::string message,
                                            std::string fix);
};

// The name among `known` closest to `name` (letter case ignored), or "" when
// none is close enough to be a likely typing slip.
[[nodiscard]] std::string closestName(std::string_view name, const std::vector<std::string>& known);
// "did you mean \"x\"? " when a close name exists, then "NOUN: a, b, c".
[[nodiscard]] std::string suggestionFix(std::string_view name, const std::vector<std::string>& known,
                                        std::string_view noun);

}  // namespace hc
