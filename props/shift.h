#pragma once
// A prop that, when it starts, takes a copy of the materials another object
// is drawn with (at most the first 11); nothing reads the copy.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class shift : public Component {
public:
    ObjectRef t;                          // the object whose renderer's materials are copied; set in content
    std::vector<MaterialName> materials;  // the copy, made when the component starts

    static constexpr std::size_t kMaterials = 11;

    void onStart() override;
};

}  // namespace hc
