#include "platform/core/ContentError.h"

namespace hc {

std::string ContentError::toString() const {
    std::string s = file;
    if (!location.empty()) s += ":" + location;
    s += ": ";
    if (!object.empty()) s += "object \"" + object + "\"";
    if (!component.empty()) s += std::string(object.empty() ? "" : ", ") + component + (field.empty() ? "" : "." + field);
    if (!object.empty() || !component.empty()) s += ": ";
    s += message;
    if (!fix.empty()) s += " (fix: " + fix + ")";
    return s;
}

}  // namespace hc
