#pragma once
// Helpers for the content checks of the city classes (`herocity check`).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneObject.h"

namespace hc::city {

// Appends one problem about `field` of component `c`.
inline void problem(const Component& c, std::vector<ContentError>& out, const std::string& field,
                    const std::string& message, const std::string& fix) {
    out.push_back(ContentError::about(c, field, message, fix));
}

// A reference the class needs: reported when it points nowhere.
inline void requireRef(const Component& c, std::vector<ContentError>& out, const std::string& field,
                       const SceneObject* target, const std::string& what) {
    if (!target)
        problem(c, out, field, field + " is not set (" + what + ")",
                "set \"" + field + "\" to the path of " + what);
}

}  // namespace hc::city
