/*
 * Turns one JSON content document into scene objects and returns what is wrong with it as a list
 * of problems. loadFile reads the text for loadText, which parses it, finds or makes the object
 * budget shared with nested template loads, and runs one Builder. The Builder walks the document
 * depth first, creating objects, copying templates and setting plain fields, and puts reference
 * fields aside until the walk is over and the tree can be searched. A bad value is reported and
 * passed over, so one load can report many problems while the scene keeps what was built.
 */
#include "platform/core/ContentLoader.h"
#include "platform/core/RegularFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentLoaderPlace.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/ValueParser.h"

namespace hc {

using nlohmann::json;

namespace {

using Keys = std::vector<std::string>;

// These lists both decide which keys are accepted and feed the suggestions for a misspelt one, so
// a newly supported key has to be added here as well as read below.
const Keys kFileKeys = {"objects", "comment"};
const Keys kObjectKeys = {"name",  "tag",    "active",     "position", "rotation",
                          "scale", "visual", "components", "children", "comment"};
// "visual", "components" and "children" are left out on purpose of the include itself: written
// there they are reported as unknown, and they reach the copied objects through "overrides".
const Keys kIncludeKeys = {"include", "name", "tag", "active", "position", "rotation", "scale", "overrides", "comment"};
const Keys kObjectOverrideKeys = {"path",  "name",   "tag",        "active",   "position", "rotation",
                                  "scale", "visual", "components", "children", "comment"};
const Keys kVisualKeys = {"shape", "size", "color", "comment"};
const Keys kShapes = {"box", "sphere", "capsule", "plane", "quad", "none"};

// Values of these kinds name other objects, so they can be read only once the whole tree exists.
bool isRefKind(FieldKind k) { return k == FieldKind::Object || k == FieldKind::ComponentRef; }

bool known(const Keys& keys, const std::string& k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

// The names of objects a path step can choose from, for "did you mean".
Keys namesOf(const std::vector<SceneObject*>& level) {
    // Siblings may share a name, so each name is listed once.
    Keys out;
    for (const SceneObject* o : level)
        if (std::find(out.begin(), out.end(), o->name()) == out.end()) out.push_back(o->name());
    return out;
}

std::vector<SceneObject*> childrenOf(const SceneObject& o) {
    std::vector<SceneObject*> out;
    // A child reference that no longer resolves is skipped, so the result holds no nulls.
    for (const ObjectRef& r : o.childRefs())
        if (SceneObject* c = r.get()) out.push_back(c);
    return out;
}

// Walks "a/b/c" down from `level`. On failure `problem`/`fix` say why;
// `inside` names what is searched ("among the root objects"), `hint` how paths are written.
SceneObject* walkPath(std::string_view path, std::vector<SceneObject*> level, SceneObject* start,
                      const std::string& inside, const std::string& hint, std::string& problem, std::string& fix) {
    // A path without any step ends on `start`. Callers pass a template's single root to let ""
    // mean that root, or null to make an empty path an error.
    SceneObject* cur = start;
    std::string sofar;
    std::size_t i = 0;
    // With `<=` the loop may take one last, empty step at the end of the path, which is skipped
    // below. "a/b" gives "a" (i becomes 2), then "b" (i becomes 4, past the size of 3), and stops.
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        const std::string_view part = path.substr(i, j - i);
        i = j + 1;
        // Skipping empty steps makes "/a//b/" the same path as "a/b".
        if (part.empty()) continue;
        SceneObject* found = nullptr;
        int count = 0;
        // The search goes on after the first match to count the others, because a name shared by
        // siblings is reported as ambiguous and never settled by picking the first.
        for (SceneObject* o : level)
            if (o->name() == part) {
                if (!found) found = o;
                ++count;
            }
        const std::string under = sofar.empty() ? inside : "under \"" + sofar + "\"";
        if (!found) {
            problem = "no object at path \"" + std::string(path) + "\" (nothing named \"" + std::string(part) + "\" " +
                      under + ")";
            fix = hint + "; " + suggestionFix(part, namesOf(level), "names " + under);
            return nullptr;
        }
        if (count > 1) {
            problem = "path \"" + std::string(path) + "\" is ambiguous: " + std::to_string(count) +
                      " objects named \"" + std::string(part) + "\" " + under;
            fix = "give those objects different names";
            return nullptr;
        }
        cur = found;
        sofar += (sofar.empty() ? "" : "/") + std::string(part);
        // The next step searches only the children of the object just found, and `sofar` holds the
        // steps already matched for the messages.
        level = childrenOf(*cur);
    }
    if (!cur) {
        problem = "empty path";
        fix = "write the path of names from a root object, or null";
    }
    return cur;
}

// Builds one document into the scene and gathers its problems and root objects for loadText. It
// keeps pointers into the JSON document between the walk and resolveRefs, so the document must
// stay alive and unchanged until build returns.
class Builder {
public:
    Builder(Scene& scene, std::string label, TemplateLibrary* templates, TemplateLibrary::Budget& budget)
        : scene_(scene), label_(std::move(label)), templates_(templates), budget_(budget) {}

    std::vector<ContentError> errors;
    std::vector<SceneObject*> roots;

    void build(const json& doc) {
        const Place top;
        if (!doc.is_object()) {
            error(top, nullptr, "the file holds " + std::string(values::jsonTypeName(doc)),
                  "write the file as {\"objects\": [...]}");
            return;
        }
        // An unknown key is reported but does not stop the build; only a missing or unusable
        // "objects" list leaves nothing to do.
        unknownKeys(doc, kFileKeys, top, nullptr, "keys at the top level");
        auto objs = doc.find("objects");
        if (objs == doc.end()) {
            error(top, nullptr, "no \"objects\" list", "add \"objects\": [ ... ]");
            return;
        }
        objects(*objs, nullptr, top.key("objects"), 1);
        // This has to come last: references are looked up by path from `roots`, which is complete
        // only after the walk.
        resolveRefs();
    }

private:
    // A reference field put aside by fieldValue. `value` points into the document, and `location`
    // is kept as text so that a problem found later can still name the place where the reference
    // was written.
    struct PendingRef {
        SceneObject* object;
        Component* component;
        const FieldInfo* field;
        const json* value;
        std::string location;
    };

    void error(const Place& at, const SceneObject* obj, std::string message, std::string fix,
               const std::string& comp = {}, const std::string& field = {}) {
        // The object's path is taken at the moment of the report, so a later rename does not alter
        // it.
        errors.push_back(
            {label_, at.str(), obj ? obj->path() : std::string(), comp, field, std::move(message), std::move(fix)});
    }

    void unknownKeys(const json& o, const Keys& allowed, const Place& at, const SceneObject* obj, std::string_view noun,
                     const std::string& comp = {}) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!known(allowed, it.key()))
                error(at.key(it.key()), obj, "unknown key \"" + it.key() + "\"", suggestionFix(it.key(), allowed, noun),
                      comp);
    }

    void objects(const json& arr, SceneObject* parent, const Place& at, int depth) {
        if (!arr.is_array()) {
            error(at, parent, "expected a list of objects, found " + std::string(values::jsonTypeName(arr)),
                  "write [ {\"name\": ...}, ... ]");
            return;
        }
        for (std::size_t i = 0; i < arr.size(); ++i) object(arr[i], parent, at.index(i), depth);
    }

    void object(const json& o, SceneObject* parent, const Place& at, int depth) {
        // Root objects are at depth 1, and an object at exactly kMaxDepth is still built. The
        // depth counts nesting written in this document; levels inside a copied template are not
        // added to it.
        if (depth > ContentLoader::kMaxDepth) {
            // Once per file: every sibling that deep would say the same.
            if (!tooDeep_)
                error(at, parent, "objects nest deeper than " + std::to_string(ContentLoader::kMaxDepth) + " levels",
                      "flatten the hierarchy (a deep chain is better built as a few levels of children)");
            // Set whether or not the problem was reported just now, so deeper siblings are dropped
            // in silence.
            tooDeep_ = true;
            return;
        }
        if (!o.is_object()) {
            error(at, parent, "expected an object, found " + std::string(values::jsonTypeName(o)),
                  "write {\"name\": \"...\", ...}");
            return;
        }
        // Tested before the name, since an include needs none: there "name" is optional and
        // renames the copied root.
        if (o.contains("include")) {
            include(o, parent, at, depth);
            return;
        }
        auto nameIt = o.find("name");
        if (nameIt == o.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            error(at, parent, "object without a name",
                  "give it \"name\": \"...\" (names build the paths references use)");
            return;
        }
        // The budget is charged before the object is made, so a refused object leaves nothing in
        // the scene, and its children are not visited.
        if (!spend(1, at, parent, "")) return;
        // The object is attached to its parent before anything else is read, so that problems in
        // its keys can report its full path.
        SceneObject& obj = scene_.createObject(nameIt->get<std::string>(), parent);
        // Only top-level objects are recorded, because reference paths start from them; deeper
        // ones are reached through their parents.
        if (!parent) roots.push_back(&obj);
        unknownKeys(o, kObjectKeys, at, &obj, "object keys");
        // The name was already given to createObject, so `renaming` is false.
        properties(o, obj, at, false);
        additions(o, obj, at, depth);
    }

    // Components and children written on an object (or added by an override).
    void additions(const json& o, SceneObject& obj, const Place& at, int depth) {
        if (auto comps = o.find("components"); comps != o.end()) {
            if (!comps->is_array()) {
                error(at.key("components"), &obj, "components must be a list", "write \"components\": [ ... ]");
            } else {
                for (std::size_t i = 0; i < comps->size(); ++i)
                    component((*comps)[i], obj, at.key("components").index(i));
            }
        }
        // Children go one level deeper, which is what makes the depth limit work.
        if (auto ch = o.find("children"); ch != o.end()) objects(*ch, &obj, at.key("children"), depth + 1);
    }

    // Reads one value of `kind` written under `key`; false (reported) when it does not fit.
    // `key` names the value in the message ("position": ...).
    bool read(const json& j, FieldKind kind, Value& out, const Place& at, const SceneObject* obj,
              const std::string& key) {
        ValueProblem p;
        // The kind is passed as the element kind too. Only Vec3 and Color are read through here,
        // so no list element is involved.
        if (values::fromJson(j, kind, kind, out, p)) return true;
        error(at.append(p.where), obj, "\"" + key + "\": " + p.message, p.fix);
        return false;
    }

    // tag, active, transform, visual and (when `renaming`) name, as written on `o`.
    void properties(const json& o, SceneObject& obj, const Place& at, bool renaming) {
        // Renaming applies to copies of template objects, which arrive with a name; a missing
        // "name" then keeps the template's.
        if (renaming) {
            if (auto n = o.find("name"); n != o.end()) {
                if (n->is_string() && !n->get<std::string>().empty()) obj.setName(n->get<std::string>());
                else
                    error(at.key("name"), &obj, "name must be a non-empty string", "write \"name\": \"Level3\"");
            }
        }
        if (auto t = o.find("tag"); t != o.end()) {
            if (t->is_string()) obj.setTag(t->get<std::string>());
            else
                error(at.key("tag"), &obj, "tag must be a string", "write \"tag\": \"Player\"");
        }
        if (auto a = o.find("active"); a != o.end()) {
            if (a->is_boolean()) obj.setActive(a->get<bool>());
            else
                error(at.key("active"), &obj, "active must be true or false", "write \"active\": false");
        }
        // One Value serves all three reads. Each setter runs only after its own read succeeded, so
        // a value that does not fit leaves the object's present transform alone and never applies
        // a leftover from the key before.
        Value v;
        if (auto p = o.find("position");
            p != o.end() && read(*p, FieldKind::Vec3, v, at.key("position"), &obj, "position"))
            obj.setLocalPosition(v.as<Vec3>());
        if (auto r = o.find("rotation");
            r != o.end() && read(*r, FieldKind::Vec3, v, at.key("rotation"), &obj, "rotation"))
            obj.setLocalEulerAngles(v.as<Vec3>());
        if (auto s = o.find("scale"); s != o.end() && read(*s, FieldKind::Vec3, v, at.key("scale"), &obj, "scale"))
            obj.setLocalScale(v.as<Vec3>());
        if (auto vis = o.find("visual"); vis != o.end()) visual(*vis, obj, at.key("visual"));
    }

    // A visual hint; an override changes only what it names.
    void visual(const json& j, SceneObject& obj, const Place& at) {
        if (!j.is_object()) {
            error(at, &obj, "visual must be an object", "write {\"shape\": \"box\", ...}");
            return;
        }
        unknownKeys(j, kVisualKeys, at, &obj, "visual keys");
        // Starting from the present hint lets an override that names only "color" keep the
        // template's shape and size. An object without a hint starts as a box, so {"color": ...}
        // alone makes it a coloured box.
        VisualHint h = obj.visual.value_or(VisualHint{});
        if (!obj.visual) h.shape = VisualHint::Shape::Box;
        if (auto s = j.find("shape"); s != j.end()) {
            using S = VisualHint::Shape;
            // A shape that is not a string becomes "", which matches no branch and so reaches the
            // error below, where the message tells the two cases apart.
            const std::string shape = s->is_string() ? s->get<std::string>() : std::string();
            if (shape == "box") h.shape = S::Box;
            else if (shape == "sphere")
                h.shape = S::Sphere;
            else if (shape == "capsule")
                h.shape = S::Capsule;
            else if (shape == "plane")
                h.shape = S::Plane;
            else if (shape == "quad")
                h.shape = S::Quad;
            else if (shape == "none")
                h.shape = S::None;
            else
                error(at.key("shape"), &obj,
                      s->is_string() ? "unknown shape \"" + shape + "\"" : "shape must be a string",
                      suggestionFix(shape, kShapes, "shapes"));
        }
        Value v;
        if (auto s = j.find("size"); s != j.end() && read(*s, FieldKind::Vec3, v, at.key("size"), &obj, "size"))
            h.size = v.as<Vec3>();
        if (auto c = j.find("color"); c != j.end() && read(*c, FieldKind::Color, v, at.key("color"), &obj, "color"))
            h.color = v.as<Color>();
        // Stored even when a key was bad: the good keys take effect and the bad ones keep their
        // earlier value.
        obj.visual = h;
    }

    // --- includes -----------------------------------------------------------

    void include(const json& o, SceneObject* parent, const Place& at, int depth) {
        // The caller has checked that the key exists, which operator[] on a const document
        // requires.
        const json& name = o["include"];
        if (!name.is_string()) {
            error(at.key("include"), parent, "include must name a template", "write \"include\": \"TemplateName\"");
            return;
        }
        const std::string tname = name.get<std::string>();
        unknownKeys(o, kIncludeKeys, at, parent, "include keys");
        // Null stands for a loader without a template library as well as for a template that
        // cannot be used; missingTemplate works out which reason to report.
        const std::vector<const SceneObject*>* troots = templates_ ? templates_->roots(tname) : nullptr;
        if (!troots) {
            missingTemplate(tname, at.key("include"), parent);
            return;
        }
        // Counting stops at one more than the budget has left, which is enough to refuse. With 10
        // left, a template of 5000 objects is counted to 11 and turned down before anything is
        // copied.
        if (!spend(objectCount(*troots, budget_.left + 1), at.key("include"), parent, tname)) return;
        std::vector<SceneObject*> copies = ObjectCopier::copy(*troots, scene_, parent);
        // The copied roots join `roots` only when the include stands at the top level, so that
        // reference paths can start from them.
        if (!parent)
            for (SceneObject* c : copies) roots.push_back(c);
        // The include's own keys vary the template's root object. A template of
        // several roots (a walker and its route) is placed as a whole: "position"
        // moves every root by the same offset; the other keys need a path.
        if (copies.size() > 1)
            if (auto p = o.find("position"); p != o.end()) {
                Value v;
                // Here the position is an offset. Roots at x 1 and x 4 with a position of x 10 end
                // at 11 and 14, keeping their distance, whereas a single root has its position
                // replaced by properties().
                if (read(*p, FieldKind::Vec3, v, at.key("position"), parent, "position"))
                    for (SceneObject* c : copies) c->setLocalPosition(c->localPosition() + v.as<Vec3>());
            }
        static const Keys rootKeys = {"name", "tag", "active", "rotation", "scale"};
        for (const std::string& k : rootKeys) {
            // With one root these keys are unambiguous and are applied at the end by properties().
            if (!o.contains(k) || copies.size() == 1) continue;
            error(at.key(k), parent,
                  "template \"" + tname + "\" has " + std::to_string(copies.size()) + " root objects, so \"" + k +
                      "\" on the include does not say which",
                  "move it into \"overrides\" with the path of the root it is for (" + namesList(copies) + ")");
        }
        // Overrides go first, so the include's own keys win on the root: an override of path ""
        // that sets the name "A" and an include with the name "B" leave it called "B".
        if (auto ov = o.find("overrides"); ov != o.end()) overrides(*ov, tname, copies, at.key("overrides"), depth);
        if (copies.size() == 1) properties(o, *copies.front(), at, true);
    }

    // Objects in these trees, counted up to `most` (enough to know it is too many).
    static std::size_t objectCount(const std::vector<const SceneObject*>& roots, std::size_t most) {
        std::size_t n = 0;
        // An explicit stack keeps a deep tree from using up the call stack, and the `n < most`
        // test ends the count early on a large one.
        std::vector<const SceneObject*> stack(roots.begin(), roots.end());
        while (!stack.empty() && n < most) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            ++n;
            for (const ObjectRef& c : o->childRefs())
                if (const SceneObject* child = c.get()) stack.push_back(child);
        }
        return n;
    }

    // Takes `n` objects from the load's budget; false (said once per load) when
    // they would overrun it, before any of them is made.
    bool spend(std::size_t n, const Place& at, const SceneObject* where, const std::string& tname) {
        // Using up the budget exactly is allowed. A refused request takes nothing from it, so a
        // smaller one later may still fit.
        if (n <= budget_.left) {
            budget_.left -= n;
            return true;
        }
        // The flag lives in the budget, not in the Builder, so nested template loads sharing that
        // budget do not repeat the message.
        if (!budget_.overrun) {
            std::string chain;
            // The chain begins with the label of the outermost load, and the template being
            // refused is added at its end.
            for (const std::string& link : budget_.chain) chain += (chain.empty() ? "" : " > ") + link;
            if (!tname.empty()) chain += " > " + tname;
            error(at, where,
                  (tname.empty() ? std::string("this object") : "the include of \"" + tname + "\"") +
                      " would make one load build more than " + std::to_string(TemplateLibrary::kMaxObjects) +
                      " objects (the includes that lead here: " + chain + ")",
                  "include fewer copies of large templates (each include copies the whole template, with the "
                  "templates it includes)");
        }
        budget_.overrun = true;
        return false;
    }

    static std::string namesList(const std::vector<SceneObject*>& objs) {
        std::string s;
        for (const SceneObject* o : objs) s += (s.empty() ? "\"" : ", \"") + o->name() + "\"";
        return s;
    }

    void missingTemplate(const std::string& tname, const Place& at, const SceneObject* where) {
        // Without a library no template can be found, which is reported as a missing one. Every
        // way through this method adds exactly one problem, and fieldValue relies on that.
        const TemplateState state = templates_ ? templates_->state(tname) : TemplateState::Missing;
        switch (state) {
            case TemplateState::Loading:
                error(at, where, "template \"" + tname + "\" includes itself (through this include)",
                      "remove the include that leads back to \"" + tname + "\"");
                return;
            case TemplateState::TooDeep:
                error(at, where,
                      "templates include templates more than " + std::to_string(TemplateLibrary::kMaxNesting) +
                          " deep here",
                      "include fewer levels of templates (flatten some into their parent)");
                return;
            case TemplateState::Failed:
                error(at, where, "template \"" + tname + "\" has content errors",
                      "correct templates/" + tname + ".json (herocity check lists its problems)");
                return;
            case TemplateState::Missing:
            case TemplateState::Ready: break;
        }
        std::string fix = "add content/templates/" + tname + ".json or correct the name";
        // A close name is offered first, with adding the file as the alternative.
        if (templates_)
            if (const std::string guess = closestName(tname, templates_->names()); !guess.empty())
                fix = "did you mean \"" + guess + "\"? (or " + fix + ")";
        error(at, where, "no template named \"" + tname + "\"", fix);
    }

    // Each entry varies one object of the copy: {"path": P, KEYS} for the
    // object itself, {"path": P, "class": C, ["index": N,] FIELDS} for a component.
    void overrides(const json& list, const std::string& tname, const std::vector<SceneObject*>& copies, const Place& at,
                   int depth) {
        if (!list.is_array()) {
            error(at, nullptr, "overrides must be a list", "write \"overrides\": [{\"path\": \"Child\", ...}, ...]");
            return;
        }
        // Runs parallel to `list`: entry i of one belongs to entry i of the other, and null marks
        // an entry already reported.
        std::vector<SceneObject*> targets;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const Place here = at.index(i);
            if (!e.is_object()) {
                // The placeholder keeps the two lists in step; without it, later entries would be
                // applied to the wrong objects.
                targets.push_back(nullptr);
                error(here, nullptr, "an override is an object, found " + std::string(values::jsonTypeName(e)),
                      "write {\"path\": \"Child\", \"class\": \"Label\", \"text\": \"...\"}");
                continue;
            }
            targets.push_back(overrideTarget(e, tname, copies, here));
        }
        // Applied once every target is found, so a renaming entry does not
        // change what the entries after it address.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const Place here = at.index(i);
            SceneObject* target = targets[i];
            if (!target) continue;
            auto cls = e.find("class");
            // Without "class" the entry varies the object itself and may add components and
            // children to it; with "class" it changes one component that is already there.
            if (cls == e.end()) {
                unknownKeys(e, kObjectOverrideKeys, here, target,
                            "keys of an object override (add \"class\" for a component)");
                properties(e, *target, here, true);
                // The target is counted as one level below the include, however deep it really
                // lies in the template. For an include at depth 1, children added here are at
                // depth 3.
                additions(e, *target, here, depth + 1);
                continue;
            }
            overrideComponent(e, *cls, *target, tname, here);
        }
    }

    SceneObject* overrideTarget(const json& e, const std::string& tname, const std::vector<SceneObject*>& copies,
                                const Place& at) {
        // A missing "path" is the same as "": the root of a template with one root, and an error
        // for a template with several.
        std::string path;
        if (auto p = e.find("path"); p != e.end()) {
            if (!p->is_string()) {
                error(at.key("path"), nullptr, "path must be a string",
                      "write the path of names inside the template, such as \"Panel/Label\"");
                return nullptr;
            }
            path = p->get<std::string>();
        }
        const std::string inside = "in template \"" + tname + "\"";
        std::string problem, fix;
        SceneObject* target = nullptr;
        // A single root is left out of the path, so entries keep working when the include renames
        // it. With several roots the path has to begin by naming one.
        if (copies.size() == 1) {
            // Paths start below the one root; "" is the root itself.
            SceneObject* root = copies.front();
            target = walkPath(path, childrenOf(*root), root, inside + " below its root \"" + root->name() + "\"",
                              "write the path of names below the template's root (\"\" is the root)", problem, fix);
        } else {
            target = walkPath(path, copies, nullptr, inside + " among its root objects",
                              "write the path of names from one of the template's root objects", problem, fix);
            // True for a path that is empty or only slashes. walkPath can say no more than "empty
            // path" there, so the fix is replaced by one that lists the roots to choose from.
            if (!target && path.find_first_not_of('/') == std::string::npos)
                fix = "template \"" + tname + "\" has several root objects: start the path with one of " +
                      namesList(copies);
        }
        if (!target) error(at.key("path"), nullptr, problem, fix);
        return target;
    }

    void overrideComponent(const json& e, const json& cls, SceneObject& target, const std::string& tname,
                           const Place& at) {
        if (!cls.is_string()) {
            error(at.key("class"), &target, "class must be a string", "write \"class\": \"Label\"");
            return;
        }
        const std::string name = cls.get<std::string>();
        int index = 0;
        if (auto ix = e.find("index"); ix != e.end()) {
            // The range test comes before the cast to int, so the cast cannot lose anything. A
            // value too large for a signed 64-bit integer turns negative in the conversion and is
            // refused as well.
            if (!ix->is_number_integer() || ix->get<std::int64_t>() < 0 || ix->get<std::int64_t>() > 1000) {
                error(at.key("index"), &target, "index must be a whole number from 0",
                      "write \"index\": 1 for the second " + name + " on the object");
                return;
            }
            index = static_cast<int>(ix->get<std::int64_t>());
        }
        Component* comp = nullptr;
        int seen = 0;
        Keys present;
        for (const auto& c : target.components()) {
            present.push_back(c->className());
            // `seen` advances only on a matching class, so the index counts components of that
            // class alone. On an object with Label, Image, Label, the class "Label" with index 1
            // picks the third component. The loop runs to the end because the message below needs
            // the total.
            if (c->className() == name && seen++ == index) comp = c.get();
        }
        if (!comp) {
            const std::string which = index == 0 ? "" : " number " + std::to_string(index) + " (from 0)";
            // When the class is present but the index is too high, the problem points at "index";
            // when the class is absent altogether, it points at "class" and suggests the classes
            // found on the object.
            error(at.key(seen > 0 ? "index" : "class"), &target,
                  "object of template \"" + tname + "\" has no " + name + " component" + which,
                  seen > 0 ? "it has " + std::to_string(seen) + " " + name + " component(s): index them from 0"
                           : suggestionFix(name, present, "its components") +
                                 " (add a component through \"components\" in an override without \"class\")");
            return;
        }
        fields(e, *comp, target, at, true);
    }

    // --- components ---------------------------------------------------------

    void component(const json& c, SceneObject& obj, const Place& at) {
        // The tests run in this order because each one makes the next valid: the key is read only
        // once `c` is known to be an object that has it.
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
            error(at, &obj, "component without a class", "write {\"class\": \"ClassName\", ...}");
            return;
        }
        const std::string cls = c["class"].get<std::string>();
        const ClassInfo* info = ClassRegistry::instance().find(cls);
        // Checking the registry first means that only a registered class name reaches addByName,
        // whose result is dereferenced right away.
        if (!info) {
            const std::string guess = ClassRegistry::instance().suggest(cls);
            error(at.key("class"), &obj, "unknown component class \"" + cls + "\"",
                  guess.empty() ? "use the name of a registered component class (herocity classes lists them)"
                                : "did you mean \"" + guess + "\"?",
                  cls);
            return;
        }
        Component* comp = obj.addByName(cls);
        fields(c, *comp, obj, at, false);
    }

    // "enabled" and the reflected fields written in `c` (a component or a component override).
    void fields(const json& c, Component& comp, SceneObject& obj, const Place& at, bool isOverride) {
        // The field list comes from the component itself, so new components and overrides of
        // copied ones are read by the same rules.
        const ClassInfo& info = comp.classInfo();
        const std::string& cls = info.name;
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            const Place floc = at.key(key);
            if (key == "class" || key == "comment") continue;
            // In an override these two keys address the component and were used to find it. In a
            // plain component they are treated like any other field name.
            if (isOverride && (key == "path" || key == "index")) continue;
            // Handled ahead of the field lookup, so "enabled" always means the component's own
            // switch, whatever fields the class registers.
            if (key == "enabled") {
                if (it->is_boolean()) comp.setEnabled(it->get<bool>());
                else
                    error(floc, &obj, "enabled must be true or false", "write \"enabled\": false", cls, "enabled");
                continue;
            }
            const FieldInfo* f = info.field(key);
            if (!f) {
                Keys names;
                for (const auto& fi : info.fields) names.push_back(fi.name);
                error(floc, &obj, "unknown field \"" + key + "\"",
                      names.empty() ? cls + " has no fields (herocity classes " + cls + ")"
                                    : suggestionFix(key, names, "fields of " + cls),
                      cls, key);
                // The other keys are still read, so one misspelt field does not hide further
                // problems in the same component.
                continue;
            }
            fieldValue(*f, *it, obj, comp, floc);
        }
    }

    void fieldValue(const FieldInfo& f, const json& j, SceneObject& obj, Component& comp, const Place& at) {
        // A list whose elements are references is put aside whole, not element by element, and
        // read again in resolveRefs.
        if (isRefKind(f.kind) || (f.kind == FieldKind::List && isRefKind(f.element))) {
            // After every object of the file exists, so a path may point forwards.
            refs_.push_back({&obj, &comp, &f, &j, at.str()});
            return;
        }
        const std::string& cls = comp.className();
        Value v;
        ValueProblem p;
        // On failure the field keeps the value it had: the template's for an override, the
        // component's initial one otherwise.
        if (!values::fromJson(j, f.kind, f.element, v, p)) {
            error(at.append(p.where), &obj, p.message, p.fix, cls, f.name);
            return;
        }
        // Only that the file is there: the template loads when it is first copied
        // (a template may well name itself, as a spawner of its own kind), and
        // `herocity check` reports its own problems in its own file.
        if (f.kind == FieldKind::Template && templates_ && !v.as<TemplateRef>().empty() &&
            !templates_->exists(v.as<TemplateRef>().name)) {
            missingTemplate(v.as<TemplateRef>().name, at, &obj);
            // missingTemplate knows nothing of components, so the problem it has just appended is
            // completed here. This holds only as long as it adds exactly one.
            errors.back().component = cls;
            errors.back().field = f.name;
            return;
        }
        if (!f.set(comp, v))
            error(at, &obj,
                  "value is " + std::string(values::jsonTypeName(j)) + ", expected " +
                      values::withArticle(kindName(f.kind)),
                  "write " + values::withArticle(kindName(f.kind)), cls, f.name);
    }

    // Runs once, after every object, include and override is in place, so paths use the final
    // names: the single root of a template included with the name "Gate" is found as "Gate", not
    // under its name in the template.
    void resolveRefs() {
        for (const PendingRef& p : refs_) {
            const FieldInfo& f = *p.field;
            // Handed to the value parser to turn a path into an object. It captures this turn's
            // locals by reference, so it must not be kept beyond the loop body.
            const ReferenceResolver resolve = [&](std::string_view path, ValueProblem& problem) -> SceneObject* {
                std::string message, fix;
                SceneObject* target = walkPath(path, roots, nullptr, "among the root objects",
                                               "use the path of names from a root object of this file", message, fix);
                if (!target) {
                    problem.message = message;
                    problem.fix = fix;
                    return nullptr;
                }
                // Checked after the path is found, so a wrong path and an object without the
                // needed component give different messages. A field without `accepts` takes any
                // object.
                if (f.accepts && !f.accepts(*target)) {
                    const std::string want = f.refClass ? f.refClass() : std::string("the required");
                    problem.message = "object \"" + target->path() + "\" has no " + want + " component";
                    problem.fix = "point it at an object with a " + want + " or add one there";
                    return nullptr;
                }
                return target;
            };
            Value v;
            ValueProblem problem;
            if (!values::fromJson(*p.value, f.kind, f.element, v, problem, &resolve)) {
                // Appended directly because the location is already text, while error() wants a
                // Place. The field is then left as it was and the remaining references are still
                // tried.
                errors.push_back({label_, p.location + problem.where, p.object->path(), p.component->className(),
                                  f.name, problem.message, problem.fix});
                continue;
            }
            f.set(*p.component, v);
        }
    }

    Scene& scene_;
    std::string label_;
    TemplateLibrary* templates_;
    // Held by reference because nested template loads draw on the same count; a copy would let
    // each of them start afresh.
    TemplateLibrary::Budget& budget_;
    // Filled by fieldValue during the walk and read by resolveRefs after it.
    std::vector<PendingRef> refs_;
    bool tooDeep_ = false;
};

}  // namespace

// Problems do not undo the load: objects made before or beside a fault stay in `scene`, and the
// caller decides what to do with them. `roots` may be null, and it is left untouched when the text
// cannot be parsed.
std::vector<ContentError> ContentLoader::loadText(Scene& scene, std::string_view text, const std::string& label,
                                                  std::vector<SceneObject*>* roots) {
    json doc;
    // parse_error derives from json::exception, so its handler has to come first or the line and
    // column would be lost.
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Turn the byte offset into line:column for the reader.
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        return {{label, "line " + std::to_string(line) + " column " + std::to_string(col), "", "", "",
                 "not valid JSON: " + std::string(e.what()), "correct the JSON syntax at that place"}};
    } catch (const json::exception& e) {
        // Valid syntax the reader cannot hold, such as a number too large for any type.
        return {{label, "", "", "", "", "unreadable JSON: " + std::string(e.what()),
                 "keep numbers within the range of 64-bit values"}};
    }
    // The outermost load makes the budget; the template loads it starts share it.
    TemplateLibrary::Budget own;
    // A budget already set in the library means this is a template load started by an outer one.
    TemplateLibrary::Budget* budget = templates_ ? templates_->budget() : nullptr;
    // Clears the library's pointer on every way out, because `own` dies with this call. It is
    // declared after `own` and so destroyed before it, and it does nothing unless the pointer was
    // set below.
    struct Restore {
        TemplateLibrary* templates;
        ~Restore() {
            if (templates) templates->setBudget(nullptr);
        }
    } restore{nullptr};
    // The limit applies without a template library too; the budget is then used by this Builder
    // alone.
    if (!budget) {
        budget = &own;
        own.chain.push_back(label);
        if (templates_) {
            templates_->setBudget(&own);
            restore.templates = templates_;
        }
    }
    Builder b(scene, label, templates_, *budget);
    try {
        // Problems gathered before such an exception are kept and this one is added. If it strikes
        // during the walk, resolveRefs does not run and the references put aside stay unset.
        b.build(doc);
    } catch (const json::exception& e) {
        b.errors.push_back({label, "", "", "", "", "unreadable value: " + std::string(e.what()),
                            "correct the value named in the message"});
    }
    if (roots) *roots = b.roots;
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // list would be copied.
    return std::move(b.errors);
}

std::vector<ContentError> ContentLoader::loadFile(Scene& scene, const std::filesystem::path& file,
                                                  const std::string& label, std::vector<SceneObject*>* roots) {
    std::string error;
    const std::optional<std::string> text = RegularFile::read(file, "a content file", error);
    // `file` is what gets opened, while `label` is the name shown in problems, here and for
    // everything loadText reports.
    if (!text) return {{label, "", "", "", "", "cannot read the file: " + error, "name a readable .json file there"}};
    return loadText(scene, *text, label, roots);
}

}  // namespace hc
