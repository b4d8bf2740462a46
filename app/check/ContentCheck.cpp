#include "app/check/ContentCheck.h"

#include "app/check/ContentCheckFormat.h"
#include "flow/SceneTraits.h"

#include <algorithm>
#include <set>

#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCatalogue.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/ui/MaterialLibrary.h"

namespace hc {

namespace {

// A material field naming a material the material file does not define draws nothing new.
void materialNames(const Component& c, const MaterialLibrary& materials, std::vector<ContentError>& out) {
    for (const FieldInfo& f : c.classInfo().fields) {
        if (f.kind != FieldKind::Material) continue;
        const std::string name = f.get(c).toString();
        if (name.empty() || materials.colorOf(name)) continue;
        out.push_back(ContentError::about(
            c, f.name, "names the material \"" + name + "\", which " + MaterialLibrary::kFile + " does not define",
            suggestionFix(name, materials.names(), "materials") + " (or add \"" + name + "\" to " +
                MaterialLibrary::kFile + ")"));
    }
}

// What the classes report about `objects` beyond field kinds, against `file`.
std::vector<ContentError> classChecks(const std::vector<SceneObject*>& objects, const std::string& file,
                                      const MaterialLibrary& materials) {
    std::vector<ContentError> found;
    for (const SceneObject* o : objects)
        for (const auto& c : o->components()) {
            if (c->classInfo().check) c->classInfo().check(*c, found);
            if (materials.present()) materialNames(*c, materials, found);
        }
    for (ContentError& e : found)
        if (e.file.empty()) e.file = file;
    return found;
}

// `root` and everything under it.
std::vector<SceneObject*> subtree(SceneObject* root) {
    std::vector<SceneObject*> out{root};
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t k = 0; k < out[i]->childCount(); ++k) out.push_back(out[i]->child(k));
    return out;
}

// The templates the components of `objects` copy into their scene while it
// runs: the names their template fields (and lists of them) hold.
void spawnedNames(const std::vector<SceneObject*>& objects, std::vector<std::string>& names) {
    const auto add = [&](const Value& v) {
        if (v.is<TemplateRef>() && !v.as<TemplateRef>().empty()) names.push_back(v.as<TemplateRef>().name);
    };
    for (const SceneObject* o : objects)
        for (const auto& c : o->components())
            for (const FieldInfo& f : c->classInfo().fields) {
                if (f.kind == FieldKind::Template) add(f.get(*c));
                if (f.kind == FieldKind::List && f.element == FieldKind::Template) {
                    const Value list = f.get(*c);
                    for (const Value& v : list.as<ValueList>()) add(v);
                }
            }
}

// The objects at and under `root`, counted up to `limit` + 1 at most.
std::size_t objectsUpTo(const SceneObject& root, std::size_t limit) {
    std::size_t n = 0;
    std::vector<const SceneObject*> stack{&root};
    while (!stack.empty() && n <= limit) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++n;
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
    }
    return n;
}

// Copies every template `scene` (the content file `file`) spawns at run time,
// and those its copies spawn in turn, into the scene, as the running game
// does, and runs the class checks on the copies: a spawned template's faults
// are its own file's. The copies draw on one load's object budget.
std::vector<ContentError> spawnedChecks(Scene& scene, const std::string& file, TemplateLibrary& templates,
                                        const MaterialLibrary& materials) {
    std::vector<std::string> pending;
    std::vector<SceneObject*> placed = scene.allObjects();
    spawnedNames(placed, pending);
    std::size_t left = TemplateLibrary::kMaxObjects - std::min(placed.size(), TemplateLibrary::kMaxObjects);
    std::set<std::string> done;
    std::vector<ContentError> found;
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!done.insert(name).second) continue;
        const std::vector<const SceneObject*>* roots = templates.roots(name);
        if (!roots || roots->empty()) continue;  // the template's own problem, reported with the templates
        const std::size_t size = objectsUpTo(*roots->front(), left);
        if (size > left) {
            ContentError e;
            e.file = file;
            e.message = "the scene and the templates it spawns hold more than " +
                        std::to_string(TemplateLibrary::kMaxObjects) + " objects together, so \"" + name +
                        "\" and the templates spawned after it were not checked";
            e.fix = "spawn smaller templates (a scene and its spawns hold a few hundred objects)";
            found.push_back(std::move(e));
            break;
        }
        left -= size;
        // The game copies the first root alone (World::instantiate).
        const std::vector<SceneObject*> copy = subtree(ObjectCopier::copy({roots->front()}, scene, nullptr).front());
        for (ContentError& e : classChecks(copy, "templates/" + name + ".json", materials))
            found.push_back(std::move(e));
        spawnedNames(copy, pending);
    }
    return found;
}

}  // namespace

std::vector<std::string> ContentCheck::problems() {
    std::vector<std::string> out;
    scenes_ = templates_ = controllers_ = 0;
    WorldOptions options;
    options.contentDir = dir_;
    World world(options);  // never enters a scene: the objects are only built
    std::vector<ContentError> catalogueErrors;
    const SceneCatalogue catalogue = SceneCatalogue::load(dir_, catalogueErrors);
    for (const ContentError& err : catalogueErrors) out.push_back(err.toString());
    for (const ContentError& err : SceneTraits::check(catalogue)) out.push_back(err.toString());
    const MaterialLibrary materials(dir_);
    for (const ContentError& err : materials.errors()) out.push_back(err.toString());
    std::set<std::string> spawnedFaults;
    for (const SceneEntry& e : catalogue.entries()) {
        ++scenes_;
        const std::filesystem::path file = dir_ / e.file;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            out.push_back("no content file for scene " + std::to_string(e.index) + " (" + e.name + "): create " +
                          shown_ + "/" + e.file);
            continue;
        }
        if (const std::string problem = RegularFile::problem(file, "a scene file"); !problem.empty()) {
            out.push_back(e.file + ": scene " + std::to_string(e.index) + " (" + e.name + "): " + problem +
                          " (put the scene's .json file there)");
            continue;
        }
        Scene scene(&world, e.name, e.index, false);
        ContentLoader loader(&world.templates());
        for (const ContentError& err : loader.loadFile(scene, file, e.file)) out.push_back(err.toString());
        for (const ContentError& err : classChecks(scene.allObjects(), e.file, materials))
            out.push_back(err.toString());
        // A template spawned in several scenes says each of its faults once.
        for (const ContentError& err : spawnedChecks(scene, e.file, world.templates(), materials))
            if (spawnedFaults.insert(err.toString()).second) out.push_back(err.toString());
        scene.tearDown();
    }
    for (const std::string& name : world.templates().names()) {
        ++templates_;
        if (!world.templates().roots(name) && world.templates().errors(name).empty())
            out.push_back("templates/" + name + ".json: could not be loaded (check the file name and the JSON)");
        for (const ContentError& err : world.templates().errors(name)) out.push_back(err.toString());
    }
    std::error_code ec;
    std::vector<std::filesystem::path> controllers;
    for (const auto& f : std::filesystem::directory_iterator(dir_ / "animators", ec))
        if (f.path().extension() == ".json") controllers.push_back(f.path());
    std::sort(controllers.begin(), controllers.end());
    for (const auto& path : controllers) {
        ++controllers_;
        for (const ContentError& err : Animator::validateController(path)) out.push_back(err.toString());
    }
    return out;
}

int ContentCheck::run(std::ostream& out) {
    const std::vector<std::string> found = problems();
    for (const std::string& p : found) out << p << "\n";
    // Layout is not a fault: the note only says how to tidy it.
    const auto untidy = ContentFormat::unformatted(ContentFormat::contentFiles(dir_));
    for (const auto& f : untidy)
        out << "note: " << shown_ << "/" << std::filesystem::relative(f, dir_).string()
            << " is not in the house style (herocity check --format rewrites it)\n";
    out << "checked the catalogue, " << scenes_ << " scene(s), " << templates_ << " template(s), " << controllers_
        << " animator controller(s) in " << shown_ << ": ";
    if (found.empty()) out << "all clean\n";
    else
        out << found.size() << " problem(s)\n";
    return found.empty() ? 0 : 1;
}

}  // namespace hc
