#include "platform/core/ContentLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"

namespace hc {

using nlohmann::json;

namespace {

std::string escapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

const char* jsonType(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

class Builder {
public:
    Builder(Scene& scene, std::string label, TemplateLibrary* templates)
        : scene_(scene), label_(std::move(label)), templates_(templates) {}

    std::vector<ContentError> errors;
    std::vector<SceneObject*> roots;

    void build(const json& doc) {
        if (!doc.is_object()) {
            error("", "", "", "", "the file holds " + std::string(jsonType(doc)),
                  "write the file as {\"objects\": [...]}");
            return;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "comment")
                error("/" + escapePointer(it.key()), "", "", "", "unknown key \"" + it.key() + "\"",
                      "only \"objects\" (and \"comment\") belong at the top level");
        auto objs = doc.find("objects");
        if (objs == doc.end()) {
            error("", "", "", "", "no \"objects\" list", "add \"objects\": [ ... ]");
            return;
        }
        objects(*objs, nullptr, "/objects");
        resolveRefs();
    }

private:
    struct PendingRef {
        SceneObject* object;
        Component* component;
        const FieldInfo* field;
        const json* value;
        std::string location;
    };

    void error(const std::string& loc, const std::string& obj, const std::string& comp, const std::string& field,
               std::string message, std::string fix) {
        errors.push_back({label_, loc, obj, comp, field, std::move(message), std::move(fix)});
    }

    void objects(const json& arr, SceneObject* parent, const std::string& loc) {
        if (!arr.is_array()) {
            error(loc, parent ? parent->path() : "", "", "", "expected a list of objects, found " + std::string(jsonType(arr)),
                  "write [ {\"name\": ...}, ... ]");
            return;
        }
        for (std::size_t i = 0; i < arr.size(); ++i) object(arr[i], parent, loc + "/" + std::to_string(i));
    }

    bool vec3(const json& j, Vec3& out) {
        if (j.is_number()) {
            out = Vec3(j.get<float>());
            return true;
        }
        if (!j.is_array() || j.size() != 3) return false;
        for (int k = 0; k < 3; ++k)
            if (!j[k].is_number()) return false;
        out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }

    bool color(const json& j, Color& out) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
            unsigned v[4] = {0, 0, 0, 255};
            for (std::size_t k = 0; k * 2 + 1 < s.size(); ++k) {
                const std::string byte = s.substr(1 + k * 2, 2);
                char* end = nullptr;
                v[k] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
                if (!end || *end) return false;
            }
            out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
            return true;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
        for (const auto& e : j)
            if (!e.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
        return true;
    }

    void object(const json& o, SceneObject* parent, const std::string& loc) {
        if (!o.is_object()) {
            error(loc, "", "", "", "expected an object, found " + std::string(jsonType(o)),
                  "write {\"name\": \"...\", ...}");
            return;
        }
        if (o.contains("include")) {
            include(o, parent, loc);
            return;
        }
        auto nameIt = o.find("name");
        if (nameIt == o.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            error(loc, parent ? parent->path() + "/?" : "?", "", "", "object without a name",
                  "give it \"name\": \"...\" (names build the paths references use)");
            return;
        }
        SceneObject& obj = scene_.createObject(nameIt->get<std::string>(), parent);
        if (!parent) roots.push_back(&obj);
        const std::string path = obj.path();
        static const char* known[] = {"name", "tag", "active", "position", "rotation", "scale",
                                      "visual", "components", "children", "comment"};
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok)
                error(loc + "/" + escapePointer(it.key()), path, "", "", "unknown key \"" + it.key() + "\"",
                      "object keys are name, tag, active, position, rotation, scale, visual, components, children");
        }
        if (auto t = o.find("tag"); t != o.end()) {
            if (t->is_string()) obj.setTag(t->get<std::string>());
            else error(loc + "/tag", path, "", "", "tag must be a string", "write \"tag\": \"Player\"");
        }
        if (auto a = o.find("active"); a != o.end()) {
            if (a->is_boolean()) obj.setActive(a->get<bool>());
            else error(loc + "/active", path, "", "", "active must be true or false", "write \"active\": false");
        }
        Vec3 v;
        if (auto p = o.find("position"); p != o.end()) {
            if (vec3(*p, v)) obj.setLocalPosition(v);
            else error(loc + "/position", path, "", "", "position must be [x, y, z]", "write \"position\": [0, 1, 0]");
        }
        if (auto r = o.find("rotation"); r != o.end()) {
            if (vec3(*r, v)) obj.setLocalEulerAngles(v);
            else error(loc + "/rotation", path, "", "", "rotation must be Euler degrees [x, y, z]",
                       "write \"rotation\": [0, 90, 0]");
        }
        if (auto s = o.find("scale"); s != o.end()) {
            if (vec3(*s, v)) obj.setLocalScale(v);
            else error(loc + "/scale", path, "", "", "scale must be [x, y, z] or a number", "write \"scale\": [1, 1, 1]");
        }
        if (auto vis = o.find("visual"); vis != o.end()) visual(*vis, obj, loc + "/visual");
        if (auto comps = o.find("components"); comps != o.end()) {
            if (!comps->is_array()) {
                error(loc + "/components", path, "", "", "components must be a list", "write \"components\": [ ... ]");
            } else {
                for (std::size_t i = 0; i < comps->size(); ++i)
                    component((*comps)[i], obj, loc + "/components/" + std::to_string(i));
            }
        }
        if (auto ch = o.find("children"); ch != o.end()) objects(*ch, &obj, loc + "/children");
    }

    void visual(const json& j, SceneObject& obj, const std::string& loc) {
        if (!j.is_object()) {
            error(loc, obj.path(), "", "", "visual must be an object", "write {\"shape\": \"box\", ...}");
            return;
        }
        VisualHint h;
        const std::string shape = j.value("shape", std::string("box"));
        using S = VisualHint::Shape;
        if (shape == "box") h.shape = S::Box;
        else if (shape == "sphere") h.shape = S::Sphere;
        else if (shape == "capsule") h.shape = S::Capsule;
        else if (shape == "plane") h.shape = S::Plane;
        else if (shape == "quad") h.shape = S::Quad;
        else if (shape == "none") h.shape = S::None;
        else error(loc + "/shape", obj.path(), "", "", "unknown shape \"" + shape + "\"",
                   "use box, sphere, capsule, plane, quad or none");
        if (auto s = j.find("size"); s != j.end() && !vec3(*s, h.size))
            error(loc + "/size", obj.path(), "", "", "size must be [x, y, z]", "write \"size\": [1, 1, 1]");
        if (auto c = j.find("color"); c != j.end() && !color(*c, h.color))
            error(loc + "/color", obj.path(), "", "", "color must be [r, g, b, a] (0..1) or \"#rrggbb\"",
                  "write \"color\": [1, 0, 0, 1]");
        obj.visual = h;
    }

    void include(const json& o, SceneObject* parent, const std::string& loc) {
        const json& name = o["include"];
        const std::string where = parent ? parent->path() : "";
        if (!name.is_string()) {
            error(loc + "/include", where, "", "", "include must name a template", "write \"include\": \"TemplateName\"");
            return;
        }
        const std::string tname = name.get<std::string>();
        const std::vector<const SceneObject*>* troots = templates_ ? templates_->roots(tname) : nullptr;
        if (!troots) {
            error(loc + "/include", where, "", "", "no template named \"" + tname + "\"",
                  "add content/templates/" + tname + ".json or correct the name");
            return;
        }
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key() != "include" && it.key() != "position" && it.key() != "comment")
                error(loc + "/" + escapePointer(it.key()), where, "", "", "unknown key \"" + it.key() + "\" on an include",
                      "an include takes only \"include\" and \"position\"");
        std::vector<SceneObject*> copies = ObjectCopier::copy(*troots, scene_, parent);
        Vec3 offset(0);
        if (auto p = o.find("position"); p != o.end() && !vec3(*p, offset))
            error(loc + "/position", where, "", "", "position must be [x, y, z]", "write \"position\": [0, 0, 0]");
        for (SceneObject* c : copies) {
            c->setLocalPosition(c->localPosition() + offset);
            if (!parent) roots.push_back(c);
        }
    }

    void component(const json& c, SceneObject& obj, const std::string& loc) {
        const std::string path = obj.path();
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
            error(loc, path, "", "", "component without a class", "write {\"class\": \"ClassName\", ...}");
            return;
        }
        const std::string cls = c["class"].get<std::string>();
        const ClassInfo* info = ClassRegistry::instance().find(cls);
        if (!info) {
            const std::string guess = ClassRegistry::instance().suggest(cls);
            error(loc + "/class", path, cls, "", "unknown component class \"" + cls + "\"",
                  guess.empty() ? "use the name of a registered component class (herocity check --classes lists them)"
                                : "did you mean \"" + guess + "\"?");
            return;
        }
        Component* comp = obj.addByName(cls);
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            const std::string floc = loc + "/" + escapePointer(key);
            if (key == "class" || key == "comment") continue;
            if (key == "enabled") {
                if (it->is_boolean()) comp->setEnabled(it->get<bool>());
                else error(floc, path, cls, "enabled", "enabled must be true or false", "write \"enabled\": false");
                continue;
            }
            const FieldInfo* f = info->field(key);
            if (!f) {
                std::string names;
                for (const auto& fi : info->fields) names += (names.empty() ? "" : ", ") + fi.name;
                error(floc, path, cls, key, "unknown field \"" + key + "\"",
                      names.empty() ? cls + " has no fields" : "fields of " + cls + ": " + names);
                continue;
            }
            fieldValue(*f, *it, obj, *comp, floc);
        }
    }

    static bool isRefKind(FieldKind k) { return k == FieldKind::Object || k == FieldKind::ComponentRef; }

    // Converts a JSON scalar for a non-reference kind; false on a type mismatch.
    bool scalar(FieldKind kind, const json& j, Value& out, std::string& expected) {
        expected = kindName(kind);
        switch (kind) {
            case FieldKind::Bool: if (!j.is_boolean()) return false; out = j.get<bool>(); return true;
            case FieldKind::Int:
                if (!j.is_number_integer()) return false;
                if (j.get<long long>() > 2147483647LL || j.get<long long>() < -2147483648LL) {
                    expected = "integer in the 32-bit range";
                    return false;
                }
                out = static_cast<int>(j.get<long long>());
                return true;
            case FieldKind::Float: if (!j.is_number()) return false; out = j.get<float>(); return true;
            case FieldKind::String: if (!j.is_string()) return false; out = j.get<std::string>(); return true;
            case FieldKind::Vec3: { Vec3 v; if (!vec3(j, v)) return false; out = v; return true; }
            case FieldKind::Color: { Color c; if (!color(j, c)) return false; out = c; return true; }
            case FieldKind::Sound:
                if (j.is_null()) { out = SoundClip{}; return true; }
                if (!j.is_string()) return false;
                out = SoundClip{j.get<std::string>()};
                return true;
            case FieldKind::Material: if (!j.is_string()) return false; out = MaterialName{j.get<std::string>()}; return true;
            case FieldKind::Template:
                if (j.is_null()) { out = TemplateRef{}; return true; }
                if (!j.is_string()) return false;
                out = TemplateRef{j.get<std::string>()};
                return true;
            default: return false;
        }
    }

    void fieldValue(const FieldInfo& f, const json& j, SceneObject& obj, Component& comp, const std::string& loc) {
        const std::string path = obj.path();
        const std::string cls = comp.className();
        if (isRefKind(f.kind) || (f.kind == FieldKind::List && isRefKind(f.element))) {
            refs_.push_back({&obj, &comp, &f, &j, loc});
            return;
        }
        Value v;
        std::string expected;
        bool ok = false;
        if (f.kind == FieldKind::List || f.kind == FieldKind::IntArray) {
            if (j.is_array()) {
                ValueList list;
                ok = true;
                for (std::size_t i = 0; i < j.size() && ok; ++i) {
                    Value e;
                    ok = scalar(f.element, j[i], e, expected);
                    if (!ok) {
                        error(loc + "/" + std::to_string(i), path, cls, f.name,
                              "list entry is " + std::string(jsonType(j[i])) + ", expected a " + expected,
                              "make every entry a " + expected);
                        return;
                    }
                    list.push_back(std::move(e));
                }
                v = Value(std::move(list));
            }
            expected = std::string("list of ") + kindName(f.element);
        } else {
            ok = scalar(f.kind, j, v, expected);
        }
        if (ok && f.kind == FieldKind::Template && templates_ && !v.as<TemplateRef>().empty() &&
            !templates_->roots(v.as<TemplateRef>().name)) {
            error(loc, path, cls, f.name, "no template named \"" + v.as<TemplateRef>().name + "\"",
                  "add content/templates/" + v.as<TemplateRef>().name + ".json or correct the name");
            return;
        }
        if (!ok || !f.set(comp, v)) {
            error(loc, path, cls, f.name, "value is " + std::string(jsonType(j)) + ", expected a " + expected,
                  "write a " + expected);
        }
    }

    // Resolves "a/b/c" among this file's roots; reports missing and ambiguous paths.
    SceneObject* resolvePath(const std::string& path, std::string& problem, std::string& fix) {
        std::vector<std::string> parts;
        std::stringstream ss(path);
        for (std::string part; std::getline(ss, part, '/');)
            if (!part.empty()) parts.push_back(part);
        if (parts.empty()) {
            problem = "empty path";
            fix = "write the path of names from a root object, or null";
            return nullptr;
        }
        std::vector<SceneObject*> level;
        for (SceneObject* r : roots) level.push_back(r);
        SceneObject* cur = nullptr;
        std::string sofar;
        for (const std::string& part : parts) {
            SceneObject* found = nullptr;
            int count = 0;
            for (SceneObject* o : level)
                if (o->name() == part) {
                    if (!found) found = o;
                    ++count;
                }
            if (!found) {
                problem = "no object at path \"" + path + "\" (nothing named \"" + part + "\"" +
                          (sofar.empty() ? " among the root objects" : " under \"" + sofar + "\"") + ")";
                fix = "use the path of names from a root object of this file";
                return nullptr;
            }
            if (count > 1) {
                problem = "path \"" + path + "\" is ambiguous: " + std::to_string(count) + " objects named \"" + part +
                          "\"" + (sofar.empty() ? " at the root" : " under \"" + sofar + "\"");
                fix = "give those objects different names";
                return nullptr;
            }
            cur = found;
            sofar += (sofar.empty() ? "" : "/") + part;
            level.clear();
            for (const ObjectRef& r : cur->childRefs())
                if (SceneObject* c = r.get()) level.push_back(c);
        }
        return cur;
    }

    bool oneRef(const PendingRef& p, const json& j, const std::string& loc, Value& out) {
        const std::string cls = p.component->className();
        if (j.is_null()) {
            out = Value(ObjectRef());
            return true;
        }
        if (!j.is_string()) {
            error(loc, p.object->path(), cls, p.field->name, "reference is " + std::string(jsonType(j)),
                  "write the object's path as a string, or null");
            return false;
        }
        std::string problem, fix;
        SceneObject* target = resolvePath(j.get<std::string>(), problem, fix);
        if (!target) {
            error(loc, p.object->path(), cls, p.field->name, problem, fix);
            return false;
        }
        if (p.field->accepts && !p.field->accepts(*target)) {
            const std::string want = p.field->refClass ? p.field->refClass() : std::string("the required");
            error(loc, p.object->path(), cls, p.field->name,
                  "object \"" + target->path() + "\" has no " + want + " component",
                  "point it at an object with a " + want + " or add one there");
            return false;
        }
        out = Value(ObjectRef(target));
        return true;
    }

    void resolveRefs() {
        for (const PendingRef& p : refs_) {
            Value v;
            bool ok = true;
            if (p.field->kind == FieldKind::List) {
                if (!p.value->is_array()) {
                    error(p.location, p.object->path(), p.component->className(), p.field->name,
                          "expected a list of object paths, found " + std::string(jsonType(*p.value)),
                          "write [\"Path/To/A\", \"Path/To/B\"]");
                    continue;
                }
                ValueList list;
                for (std::size_t i = 0; i < p.value->size(); ++i) {
                    Value e;
                    if (!oneRef(p, (*p.value)[i], p.location + "/" + std::to_string(i), e)) ok = false;
                    list.push_back(e);
                }
                v = Value(std::move(list));
            } else {
                ok = oneRef(p, *p.value, p.location, v);
            }
            if (ok) p.field->set(*p.component, v);
        }
    }

    Scene& scene_;
    std::string label_;
    TemplateLibrary* templates_;
    std::vector<PendingRef> refs_;
};

}  // namespace

std::vector<ContentError> ContentLoader::loadText(Scene& scene, std::string_view text, const std::string& label,
                                                  std::vector<SceneObject*>* roots) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Turn the byte offset into line:column for the reader.
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
        }
        return {{label, "line " + std::to_string(line) + " column " + std::to_string(col), "", "", "",
                 "not valid JSON: " + std::string(e.what()), "correct the JSON syntax at that place"}};
    } catch (const json::exception& e) {
        // Valid syntax the reader cannot hold, such as a number too large for any type.
        return {{label, "", "", "", "", "unreadable JSON: " + std::string(e.what()),
                 "keep numbers within the range of 64-bit values"}};
    }
    Builder b(scene, label, templates_);
    try {
        b.build(doc);
    } catch (const json::exception& e) {
        b.errors.push_back({label, "", "", "", "", "unreadable value: " + std::string(e.what()),
                            "correct the value named in the message"});
    }
    if (roots) *roots = b.roots;
    return std::move(b.errors);
}

std::vector<ContentError> ContentLoader::loadFile(Scene& scene, const std::filesystem::path& file,
                                                  const std::string& label, std::vector<SceneObject*>* roots) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {{label, "", "", "", "", "cannot read the file " + file.string(),
                 "check that the file exists and is readable"}};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadText(scene, ss.str(), label, roots);
}

}  // namespace hc
