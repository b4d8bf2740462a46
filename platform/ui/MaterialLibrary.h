#pragma once
// The named materials of the content (content/materials.json) and the colour
// each is drawn with: an object whose Renderer names a material is drawn, in
// the window and in what the built-in player sees, in that material's colour.
// A content directory without the file names no materials; its Renderers keep
// the colour of their objects' visuals.
//
//   {"materials": {"lifeFull": [0.2, 0.9, 0.2, 1], "lifeUsed": [0.25, 0.25, 0.25, 1]}}
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace hc {

class MaterialLibrary : public Service {
public:
    static constexpr const char* kFile = "materials.json";

    explicit MaterialLibrary(World& world);
    // The materials of `contentDir` (what `herocity check` reads).
    explicit MaterialLibrary(const std::filesystem::path& contentDir);

    // The colour of material `name`, or null when no material has that name.
    [[nodiscard]] const Color* colorOf(std::string_view name) const;
    // Whether the content directory has a material file at all.
    [[nodiscard]] bool present() const { return present_; }
    [[nodiscard]] std::vector<std::string> names() const;
    // Problems of the material file (empty when fine or absent).
    [[nodiscard]] const std::vector<ContentError>& errors() const { return errors_; }

private:
    void load(const std::filesystem::path& contentDir);
    std::map<std::string, Color, std::less<>> colors_;
    std::vector<ContentError> errors_;
    bool present_ = false;
};

}  // namespace hc
