#pragma once
// One problem found in a content file, with everything needed to fix it.
#include <string>

namespace hc {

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
};

}  // namespace hc
