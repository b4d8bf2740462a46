#pragma once
// Builds scene objects from content JSON (scene files and template files).
// docs/content.md describes the format; in short, a file is
// {"objects": [OBJECT, ...]} where OBJECT is
//   {"name": "GUI", "tag": "Untagged", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] | s,
//    "visual": {"shape": "box"|"sphere"|"capsule"|"plane"|"quad"|"none", "size": [x, y, z], "color": [r, g, b, a]},
//    "components": [{"class": "GameDialogs", "enabled": true, "<field>": VALUE, ...}],
//    "children": [OBJECT, ...]}
// or an include of a template, varied per instance:
//   {"include": "LevelButton", "name": "Level3", "tag": ..., "active": ..., "position": ..., "rotation": ...,
//    "scale": ..., "overrides": [{"path": "Lock", "active": false},
//                                {"path": "", "class": "Button", "args": ["3"]}]}
// References to objects are paths of names from a root of the same file
// ("GUI/Heart/PauseLiL"); null is an empty reference. Loading reports every
// problem at once and never throws.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ContentError.h"

namespace hc {

class Scene;
class SceneObject;
class TemplateLibrary;

class ContentLoader {
public:
    // "children" nest at most this deep; deeper is a content error.
    static constexpr int kMaxDepth = 100;

    // `templates` resolves includes and template references (may be null: none allowed).
    explicit ContentLoader(TemplateLibrary* templates) : templates_(templates) {}

    // Reads `file` and builds its objects into `scene` (not entered). Returns
    // every problem found; objects are built even when some fields are bad.
    std::vector<ContentError> loadFile(Scene& scene, const std::filesystem::path& file, const std::string& label,
                                       std::vector<SceneObject*>* roots = nullptr);
    // The same from JSON text; `label` names the source in errors.
    std::vector<ContentError> loadText(Scene& scene, std::string_view json, const std::string& label,
                                       std::vector<SceneObject*>* roots = nullptr);

private:
    TemplateLibrary* templates_;
};

}  // namespace hc
