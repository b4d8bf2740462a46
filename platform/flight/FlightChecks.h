#pragma once
// A content problem found on a flight-kit component, with the object, the
// component, the field and the fix filled in.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"

namespace hc {

inline void flightProblem(const Component& c, std::vector<ContentError>& out, const std::string& field,
                          const std::string& message, const std::string& fix) {
    ContentError e;
    e.object = c.object().path();
    e.component = c.className();
    e.field = field;
    e.message = message;
    e.fix = fix;
    out.push_back(std::move(e));
}

}  // namespace hc
