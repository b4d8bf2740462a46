/*
 * Turns a Value, a variant of the field types, into a number or into readable text, and names
 * field kinds in words. Both conversions branch on the alternative held now; text for vectors,
 * colours and lists is assembled from the text of their parts.
 */
#include "platform/core/Value.h"

#include <cstdio>

#include "platform/core/SceneObject.h"

namespace hc {

bool Value::toNumber(double& out) const {
    if (auto* b = std::get_if<bool>(&v)) {
        out = *b ? 1 : 0;
        return true;
    }
    if (auto* i = std::get_if<int>(&v)) {
        out = *i;
        return true;
    }
    if (auto* f = std::get_if<float>(&v)) {
        out = *f;
        return true;
    }
    // Other alternatives are not converted and leave `out` untouched: the string "5" is not
    // parsed.
    return false;
}

static std::string num(float f) {
    char buf[64];
    // %g keeps six significant digits and drops trailing zeros: 2.0f gives "2", the same text as
    // the integer 2, and 1234567.0f gives "1.23457e+06". The text is therefore not an exact round
    // trip.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

std::string Value::toString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return num(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec3& x) const { return "(" + num(x.x) + ", " + num(x.y) + ", " + num(x.z) + ")"; }
        std::string operator()(const Color& c) const {
            return "rgba(" + num(c.r) + ", " + num(c.g) + ", " + num(c.b) + ", " + num(c.a) + ")";
        }
        std::string operator()(const ObjectRef& r) const {
            // The handle is resolved on each call, so an object that is gone reads "none" rather
            // than an old path.
            const SceneObject* o = r.get();
            return o ? o->path() : "none";
        }
        std::string operator()(const TemplateRef& t) const { return t.empty() ? "none" : t.name; }
        std::string operator()(const SoundClip& s) const { return s.empty() ? "none" : s.name; }
        std::string operator()(const MaterialName& m) const { return m.name; }
        std::string operator()(const ValueList& l) const {
            std::string out = "[";
            // Elements recurse through toString(), so nested lists work: 1, true and an empty list
            // give "[1, true, []]".
            for (std::size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + l[i].toString();
            return out + "]";
        }
    };
    return std::visit(Visitor{}, v);
}

const char* kindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "boolean";
        case FieldKind::Int: return "integer";
        case FieldKind::Float: return "number";
        case FieldKind::String: return "string";
        case FieldKind::Vec3: return "vector [x, y, z]";
        case FieldKind::Color: return "colour [r, g, b, a]";
        case FieldKind::Object: return "object reference (path)";
        case FieldKind::ComponentRef: return "component reference (object path)";
        case FieldKind::Template: return "template name";
        case FieldKind::Sound: return "sound clip name";
        case FieldKind::Material: return "material name";
        case FieldKind::IntArray: return "list of integers";
        case FieldKind::List: return "list";
    }
    // Reached only by a value outside the cases above; with no default label, compilers can warn
    // about an enumerator left out.
    return "?";
}

}  // namespace hc
