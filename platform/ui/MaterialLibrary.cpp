/*
 * Reads the content's material file once, at construction, into a map from name to colour, and
 * answers lookups from that map alone. Both constructors go through load, which records problems
 * in errors_ instead of throwing and skips a bad entry, so one wrong colour costs only that
 * material.
 */
#include "platform/ui/MaterialLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/World.h"

namespace hc {

using nlohmann::json;

MaterialLibrary::MaterialLibrary(World& world) { load(world.contentDir()); }

MaterialLibrary::MaterialLibrary(const std::filesystem::path& contentDir) { load(contentDir); }

void MaterialLibrary::load(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / kFile;
    std::error_code ec;
    // An absent file is no error: present_ stays false and the map empty, so colorOf gives null
    // for every name.
    if (!std::filesystem::exists(file, ec)) return;
    present_ = true;
    const auto error = [&](const std::string& where, const std::string& message, const std::string& fix) {
        errors_.push_back({kFile, where, "", "", "", message, fix});
    };
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    const json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error("", "the material file is not a JSON object", "write {\"materials\": {\"NAME\": [R, G, B, A], ...}}");
        return;
    }
    const auto list = j.find("materials");
    if (list == j.end() || !list->is_object()) {
        error("/materials", "no \"materials\" object", "list the materials: \"materials\": {\"NAME\": [R, G, B, A]}");
        return;
    }
    for (const auto& [name, value] : list->items()) {
        // [0.2, 0.9, 0.2] passes and gets alpha 1 below; [255, 0, 0] fails because 255 is above 1.
        const bool ok = value.is_array() && (value.size() == 3 || value.size() == 4) &&
                        std::all_of(value.begin(), value.end(), [](const json& v) {
                            return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
                        });
        if (!ok) {
            error("/materials/" + name, "the colour of material \"" + name + "\" is not 3 or 4 numbers from 0 to 1",
                  "write it as [R, G, B] or [R, G, B, A]");
            continue;
        }
        colors_[name] = Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                              value.size() == 4 ? value[3].get<float>() : 1.0f};
    }
}

// The pointer leads into the map, which changes only during construction, so it holds for as long
// as the library lives.
const Color* MaterialLibrary::colorOf(std::string_view name) const {
    const auto it = colors_.find(name);
    return it == colors_.end() ? nullptr : &it->second;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, color] : colors_) out.push_back(name);
    return out;
}

static const ServiceRegistration<MaterialLibrary> registration(4);

}  // namespace hc
