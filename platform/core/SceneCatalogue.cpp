/*
 * Turns the JSON build list into checked scene entries and answers lookups by index or name.
 * Loading picks the file, reads its text and hands it to the parser, which checks the outer shape
 * first and then each entry by itself. Problems are added to the caller's error list with a place
 * and a suggested fix. An unreadable file or a wrong outer shape gives an empty catalogue, while a
 * bad entry costs only that entry.
 */
#include "platform/core/SceneCatalogue.h"
#include "platform/core/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/ValueParser.h"

namespace hc {

using nlohmann::json;

namespace {

// The "comment" key is accepted here and in entries so that authors can leave notes; nothing reads
// its value.
const std::vector<std::string> kTopKeys = {"scenes", "comment"};
const std::vector<std::string> kEntryKeys = {"index", "name", "file", "traits", "comment"};

// One trait's value: a bool, a whole number, a text or a list of whole numbers.
bool traitValue(const json& j, Value& out) {
    // A whole number must fit an int: 3000000000 fails the range test, matches no later branch and
    // is refused, as is 10.5.
    if (j.is_boolean()) out = Value(j.get<bool>());
    else if (j.is_number_integer() && j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX)
        out = Value(static_cast<int>(j.get<std::int64_t>()));
    else if (j.is_string())
        out = Value(j.get<std::string>());
    else if (j.is_array()) {
        // Built aside and moved into `out` only when every item has passed, so a list such as [1,
        // "a"] is refused with `out` untouched. An empty list is accepted.
        ValueList items;
        for (const json& item : j) {
            if (!item.is_number_integer()) return false;
            items.push_back(Value(static_cast<int>(item.get<std::int64_t>())));
        }
        out = Value(std::move(items));
    } else
        return false;
    return true;
}

// Accepts 1 to 64 characters. The cast to unsigned char is needed because std::isalnum is
// undefined for negative values, which bytes of non-ASCII text can have where char is signed.
bool safeName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// A file inside the content directory: relative, no "..", a .json name.
bool safeFile(const std::string& s) {
    // A backslash is refused outright, since it separates folders on some platforms and is an
    // ordinary character on others; the same path would otherwise mean different files.
    if (s.empty() || s.size() > 200 || s.front() == '/' || s.find('\\') != std::string::npos) return false;
    const std::filesystem::path p(s);
    if (p.extension() != ".json") return false;
    // Compares whole path parts, not substrings: "scenes/../x.json" is refused, but
    // "scenes/a..b.json" passes. Only the text is examined; whether the file exists is not asked
    // here.
    return std::none_of(p.begin(), p.end(),
                        [](const std::filesystem::path& part) { return part == ".." || part == "."; });
}

}  // namespace

// Only a syntax error or a wrong outer shape stops the reading early. After that each problem is
// reported and the loop goes on, so one run lists the faults of all entries.
SceneCatalogue SceneCatalogue::fromText(std::string_view text, const std::string& label,
                                        std::vector<ContentError>& errors) {
    const auto error = [&](const std::string& at, std::string message, std::string fix) {
        errors.push_back({label, at, "", "", "", std::move(message), std::move(fix)});
    };
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        error("", "not valid JSON: " + std::string(e.what()), "correct the JSON syntax at that place");
        return {};
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error("", "the catalogue is not {\"scenes\": [...]}",
              "write {\"scenes\": [{\"index\": 0, \"name\": \"mainmenu\", \"file\": \"scenes/mainmenu.json\"}, ...]}");
        return {};
    }
    // An unknown key is reported but drops nothing; the same holds for unknown keys inside an
    // entry.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (std::find(kTopKeys.begin(), kTopKeys.end(), it.key()) == kTopKeys.end())
            error("/" + it.key(), "unknown key \"" + it.key() + "\"", suggestionFix(it.key(), kTopKeys, "keys here"));
    std::vector<SceneEntry> entries;
    const json& list = doc["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string at = "/scenes/" + std::to_string(i);
        if (!e.is_object()) {
            error(at, "a scene entry is an object, found " + std::string(values::jsonTypeName(e)),
                  "write {\"index\": " + std::to_string(i) + ", \"name\": \"...\", \"file\": \"scenes/....json\"}");
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (std::find(kEntryKeys.begin(), kEntryKeys.end(), it.key()) == kEntryKeys.end())
                error(at + "/" + it.key(), "unknown key \"" + it.key() + "\"",
                      suggestionFix(it.key(), kEntryKeys, "keys of a scene entry"));
        // Cleared by a bad index, name or file, and tested only at the end, so one entry can
        // report several problems at once.
        bool ok = true;
        // The index must equal the position in the JSON list, counting refused entries too. If
        // entry 1 of three is refused, the kept ones still have indices 0 and 2, so an index must
        // not be used as a position in the kept list.
        const auto index = e.find("index");
        if (index == e.end() || !index->is_number_integer() ||
            index->get<std::int64_t>() != static_cast<std::int64_t>(i)) {
            error(at + "/index",
                  index == e.end() ? "no index" : "index " + index->dump() + " is not this entry's place in the list",
                  "write \"index\": " + std::to_string(i) + " (a scene's index is its place in the list, from 0)");
            ok = false;
        }
        const auto name = e.find("name");
        // A missing or non-text name becomes empty, which safeName refuses, so one message covers
        // all these cases. The file below is handled the same way.
        const std::string n = name != e.end() && name->is_string() ? name->get<std::string>() : std::string();
        if (!safeName(n)) {
            error(at + "/name", "the name must be letters, digits, '_' or '-' (at most 64)",
                  "write \"name\": \"level1\"");
            // Compared with the entries kept so far: an earlier entry that was refused does not
            // reserve its name.
            ok = false;
        } else if (std::any_of(entries.begin(), entries.end(), [&](const SceneEntry& s) { return s.name == n; })) {
            error(at + "/name", "a second scene named \"" + n + "\"", "give every scene its own name");
            ok = false;
        }
        const auto file = e.find("file");
        const std::string f = file != e.end() && file->is_string() ? file->get<std::string>() : std::string();
        if (!safeFile(f)) {
            error(at + "/file", "the file must be a .json path inside the content folder",
                  "write \"file\": \"scenes/" + (n.empty() ? std::string("name") : n) + ".json\"");
            ok = false;
        }
        std::map<std::string, Value, std::less<>> traits;
        // Trait problems leave `ok` alone: the entry is kept without the bad trait, or with no
        // traits when the whole value is not an object.
        if (const auto t = e.find("traits"); t != e.end()) {
            if (!t->is_object()) {
                error(at + "/traits", "the traits are an object, found " + std::string(values::jsonTypeName(*t)),
                      "write \"traits\": {\"killTarget\": 10, \"duel\": true}");
            } else {
                for (auto it = t->begin(); it != t->end(); ++it) {
                    Value v;
                    if (traitValue(it.value(), v)) traits.emplace(it.key(), std::move(v));
                    else
                        error(at + "/traits/" + it.key(),
                              "a trait is a bool, a whole number, a text or a list of whole numbers, found " +
                                  it.value().dump(),
                              "write the trait's value as one of those");
                }
            }
        }
        // The last, empty member is `derived`, which starts without a value and is filled on first
        // use.
        if (ok) entries.push_back({static_cast<int>(i), n, f, std::move(traits), {}});
    }
    // Tests the JSON list, not the kept entries: a list whose entries were all refused has already
    // reported why.
    if (list.empty())
        error("/scenes", "the catalogue lists no scenes", "add the scenes of the build list, index 0 first");
    return SceneCatalogue(std::move(entries));
}

// Falls back to the game's own list only when the folder has no catalogue. One that exists but is
// broken is reported, not replaced.
SceneCatalogue SceneCatalogue::load(const std::filesystem::path& contentDir, std::vector<ContentError>& errors) {
    std::filesystem::path file = contentDir / kFile;
    std::error_code ec;
    // A folder of test scenes holds some of the game's scenes: it uses the game's list.
    if (!std::filesystem::exists(file, ec)) file = std::filesystem::path(HEROCITY_CONTENT_DIR) / kFile;
    std::string error;
    const std::optional<std::string> text = RegularFile::read(file, "the scene catalogue", error);
    if (!text) {
        // The message carries the full path because the label is the same for the folder's own
        // catalogue and the fallback.
        errors.push_back({kFile, "", "", "", "", "cannot read the scene catalogue " + file.string() + ": " + error,
                          "create it: {\"scenes\": [{\"index\": 0, \"name\": \"mainmenu\", \"file\": "
                          "\"scenes/mainmenu.json\"}, ...]}"});
        return {};
    }
    return fromText(*text, kFile, errors);
}

// Searches by the stored index because refused entries leave gaps. The pointer refers into this
// catalogue's own list, so it must not be used after the catalogue is destroyed or assigned over.
// Null means no such scene.
const SceneEntry* SceneCatalogue::byIndex(int index) const {
    for (const auto& e : entries_)
        if (e.index == index) return &e;
    return nullptr;
}

// Exact, case-sensitive match. Names are unique in a catalogue made by fromText, so the first
// match is the only one there; the pointer has the same lifetime as in byIndex.
const SceneEntry* SceneCatalogue::byName(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace hc
