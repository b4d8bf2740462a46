// Every game class is a rule a player meets only where content places it: each
// registered class whose code lives in a game folder must be placed by a
// shipped scene or template (a component, or an override naming it), except
// the few listed below with the reason they need no place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Registered game classes that rightly have no place in content, and why. None
// today. (The touch areas of air combat, TouchScreenVal1, are plain objects that
// PlayerController makes for itself, not a registered component, so they are
// not counted here.)
const std::map<std::string, std::string> kNoPlace = {};

// The folders of game logic (everything else registered is engine or tooling).
const std::set<std::string> kGameFolders = {"flow",    "missions", "hero",    "vehicles", "aircombat",
                                            "enemies", "city",     "minimap", "props"};

bool isGameClass(const ClassInfo& info) {
    bool game = false;
    for (const fs::path& part : fs::path(info.sourceFile)) {
        if (part == "platform" || part == "tests" || part == "app") return false;
        game = game || kGameFolders.count(part.string()) > 0;
    }
    return game;
}

void classesIn(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (const auto c = j.find("class"); c != j.end() && c->is_string()) out.insert(c->get<std::string>());
        for (const auto& [key, value] : j.items()) classesIn(value, out);
    } else if (j.is_array()) {
        for (const json& v : j) classesIn(v, out);
    }
}

std::set<std::string> placedClasses() {
    std::set<std::string> placed;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& f : fs::directory_iterator(fs::path(HEROCITY_CONTENT_DIR) / folder))
            if (f.path().extension() == ".json") {
                std::ifstream in(f.path());
                classesIn(json::parse(in), placed);
            }
    return placed;
}

TEST(ClassPlacement, EveryGameClassIsPlacedByAShippedSceneOrTemplate) {
    const std::set<std::string> placed = placedClasses();
    std::size_t gameClasses = 0;
    for (const ClassInfo* info : ClassRegistry::instance().all()) {
        if (!isGameClass(*info)) continue;
        ++gameClasses;
        if (kNoPlace.count(info->name)) {
            EXPECT_FALSE(placed.count(info->name)) << info->name << " is placed now: take it off the list of "
                                                   << "classes without a place";
            continue;
        }
        EXPECT_TRUE(placed.count(info->name))
            << info->name << " (" << info->sourceFile << ") is placed by no shipped scene or template, so a player "
            << "never meets its rules: place it where the rules put it and say where in docs/scenes.md";
    }
    // The game folders were found at all (the registering files' paths name them).
    EXPECT_GT(gameClasses, 0u);
}

}  // namespace
}  // namespace hc
