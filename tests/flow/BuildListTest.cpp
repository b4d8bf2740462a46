// The build-list places the menus open by number are the scenes the shipped
// catalogue names there: a catalogue reordered without them (or the other way
// round) would send the story boards and the dialogs' Main Menu elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/BuildList.h"
#include "platform/core/SceneCatalogue.h"

namespace hc::test {
namespace {

TEST(BuildList, EachNamedPlaceIsTheSceneTheCatalogueNamesThere) {
    std::vector<ContentError> errors;
    const SceneCatalogue catalogue = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    const struct {
        int index;
        const char* name;
    } places[] = {{buildlist::kMainMenu, "mainmenu"},
                  {buildlist::kLevelSelection, "levelselection"},
                  {buildlist::kStory2, "story2"},
                  {buildlist::kStory3, "story3"}};
    for (const auto& place : places) {
        const auto* entry = catalogue.byIndex(place.index);
        ASSERT_NE(entry, nullptr) << "no scene at index " << place.index;
        EXPECT_EQ(entry->name, place.name) << "index " << place.index;
    }
}

}  // namespace
}  // namespace hc::test
