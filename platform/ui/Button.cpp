#include "platform/ui/Button.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

namespace {

bool parseInt(const std::string& t, int& out) {
    if (t.empty()) return false;
    const char* first = t.data() + (t.front() == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), out);
    return ec == std::errc{} && end == t.data() + t.size();
}

bool parseNumber(const std::string& t, double& out) {
    if (t.empty()) return false;
    const char* first = t.data() + (t.front() == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), out);
    return ec == std::errc{} && end == t.data() + t.size() && std::isfinite(out);
}

bool parseBool(const std::string& t, bool& out) {
    if (t == "true") { out = true; return true; }
    if (t == "false") { out = false; return true; }
    return false;
}

bool parseBoolAnyCase(const std::string& t, bool& out) {
    std::string lower;
    for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return parseBool(lower, out);
}

// Converts one text to `kind`; false when it does not fit.
bool convertOne(const std::string& text, FieldKind kind, Value& out, std::string& why) {
    switch (kind) {
        case FieldKind::Bool: {
            bool b = false;
            if (!parseBool(text, b)) return false;
            out = Value(b);
            return true;
        }
        case FieldKind::Int: {
            int i = 0;
            if (!parseInt(text, i)) return false;
            out = Value(i);
            return true;
        }
        case FieldKind::Float: {
            double d = 0;
            if (!parseNumber(text, d)) return false;
            out = Value(static_cast<float>(d));
            return true;
        }
        case FieldKind::String: out = Value(text); return true;
        case FieldKind::Template: out = Value(TemplateRef{text}); return true;
        case FieldKind::Sound: out = Value(SoundClip{text}); return true;
        case FieldKind::Material: out = Value(MaterialName{text}); return true;
        case FieldKind::Object:
        case FieldKind::ComponentRef: {
            if (text.empty() || text == "none") { out = Value(ObjectRef{}); return true; }
            if (!World::exists()) { why = " (no scene to look it up in)"; return false; }
            const Scene& scene = World::current().scene();
            SceneObject* o = scene.findByPath(text);
            if (!o) o = scene.findActive(text);
            if (!o) { why = " (no such object in the scene)"; return false; }
            out = Value(ObjectRef(o));
            return true;
        }
        default:
            why = " (this kind cannot be written as a button argument)";
            return false;
    }
}

std::string splitClass(const std::string& op, std::string* name) {
    const auto dot = op.rfind('.');
    if (dot == std::string::npos) {
        if (name) *name = op;
        return {};
    }
    if (name) *name = op.substr(dot + 1);
    return op.substr(0, dot);
}

// The one class-level operation called `name` among all registered classes.
const OperationInfo* findStaticAnywhere(const std::string& name, std::string& owner, std::string& error) {
    const OperationInfo* found = nullptr;
    for (const ClassInfo* info : ClassRegistry::instance().all()) {
        const OperationInfo* op = info->operation(name);
        if (!op || !op->isStatic) continue;
        if (found) {
            error = "operation \"" + name + "\" is a class-level operation of both " + owner + " and " + info->name +
                    " (fix: write it as \"Class." + name + "\")";
            return nullptr;
        }
        found = op;
        owner = info->name;
    }
    return found;
}

}  // namespace

Value argumentFromText(const std::string& text) {
    bool b = false;
    if (parseBool(text, b)) return Value(b);
    int i = 0;
    if (parseInt(text, i)) return Value(i);
    double d = 0;
    if (parseNumber(text, d)) return Value(static_cast<float>(d));
    return Value(text);
}

bool sameArgument(const std::string& a, const std::string& b) {
    if (a == b) return true;
    double x = 0, y = 0;
    if (parseNumber(a, x) && parseNumber(b, y)) return x == y;
    bool p = false, q = false;
    if (parseBoolAnyCase(a, p) && parseBoolAnyCase(b, q)) return p == q;
    return false;
}

bool convertArguments(const std::vector<std::string>& texts, const std::vector<FieldKind>& kinds, ValueList& out,
                      std::string& error, const std::string& operationLabel) {
    const std::string of = operationLabel.empty() ? std::string() : " of " + operationLabel;
    if (texts.size() != kinds.size()) {
        error = (operationLabel.empty() ? std::string("the operation") : operationLabel) + " takes " +
                std::to_string(kinds.size()) + " argument(s), got " + std::to_string(texts.size());
        return false;
    }
    ValueList values;
    values.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Value v;
        std::string why;
        if (!convertOne(texts[i], kinds[i], v, why)) {
            const std::string kind = kindName(kinds[i]);
            const bool vowel = std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
            error = "argument " + std::to_string(i + 1) + of + " must be " + (vowel ? "an " : "a ") + kind + ", got \"" +
                    texts[i] + "\"" + why;
            return false;
        }
        values.push_back(std::move(v));
    }
    out = std::move(values);
    return true;
}

bool convertArguments(const std::vector<std::string>& texts, const std::vector<FieldKind>& kinds, ValueList& out,
                      std::string& error) {
    return convertArguments(texts, kinds, out, error, std::string());
}

std::string Button::operationName() const {
    std::string name;
    splitClass(operation, &name);
    return name;
}

std::string Button::operationClass() const { return splitClass(operation, nullptr); }

bool Button::pressable() const { return interactable && isActiveAndEnabled(); }

bool Button::press(std::string* error) {
    std::string err;
    const bool ok = [&] {
        if (!pressable()) {
            err = "is not pressable (it must be active, enabled and interactable)";
            return false;
        }
        if (operation.empty()) {
            err = "is bound to no operation (fix: set its \"operation\" field)";
            return false;
        }
        if (pressing_) {
            err = "presses itself through \"" + operation + "\" (fix: bind it to another operation)";
            return false;
        }
        SceneObject* on = target.empty() ? &object() : target.get();
        if (!on) {
            err = "target object is gone (fix: point \"target\" at an object of the scene)";
            return false;
        }
        const std::string cls = operationClass();
        const std::string name = operationName();
        const OperationInfo* op = nullptr;
        Component* self = nullptr;
        std::string owner = cls;
        if (!cls.empty()) {
            const ClassInfo* info = ClassRegistry::instance().find(cls);
            if (!info) {
                const std::string hint = ClassRegistry::instance().suggest(cls);
                err = "operation \"" + operation + "\" names no registered class \"" + cls + "\"" +
                      (hint.empty() ? std::string() : " (did you mean " + hint + "?)");
                return false;
            }
            op = info->operation(name);
            if (!op) {
                err = "class " + cls + " has no operation \"" + name + "\"";
                return false;
            }
            if (!op->isStatic) {
                self = on->getByName(cls);
                if (!self) {
                    err = "object \"" + on->path() + "\" has no " + cls + " component for \"" + operation + "\"";
                    return false;
                }
            }
        } else {
            for (const auto& c : on->components()) {
                if (const OperationInfo* o = c->classInfo().operation(name)) {
                    op = o;
                    self = c.get();
                    owner = c->className();
                    break;
                }
            }
            if (!op) op = findStaticAnywhere(name, owner, err);
            if (!op) {
                if (err.empty())
                    err = "no component on \"" + on->path() + "\" has an operation \"" + name + "\"";
                return false;
            }
        }
        if (self == this) {
            err = "presses itself through \"" + operation + "\" (fix: bind it to another operation)";
            return false;
        }
        const std::string label = owner + "." + name;
        ValueList values;
        if (!convertArguments(args, op->params, values, err, label)) return false;
        pressing_ = true;
        std::string callError;
        const bool called = op->call(op->isStatic ? nullptr : self, values, callError);
        pressing_ = false;
        if (!called) {
            err = label + ": " + callError;
            return false;
        }
        return true;
    }();
    if (ok) return true;
    const std::string message = "button \"" + object().path() + "\" " + err;
    if (error) *error = message;
    else debugLog(message);
    return false;
}

void Button::click() { press(nullptr); }

bool Button::boundTo(const std::string& op, const std::vector<std::string>& callArgs) const {
    bool opMatches = op == operation || op == operationName();
    if (!opMatches && operationClass().empty()) {
        // "Class.Name" against a button bound to plain "Name": the same call
        // when the press would reach that class's component on the target.
        std::string name;
        const std::string cls = splitClass(op, &name);
        const SceneObject* on = target.empty() ? &object() : target.get();
        if (!cls.empty() && name == operation && on) {
            for (const auto& c : on->components()) {
                if (!c->classInfo().operation(name)) continue;
                opMatches = c->className() == cls;
                break;
            }
        }
    }
    if (!opMatches || callArgs.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!sameArgument(args[i], callArgs[i])) return false;
    return true;
}

static const Registration<Button> registration("Button", [](ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable);
    c.field("target", &Button::target);
    c.field("operation", &Button::operation);
    c.field("args", &Button::args);
    c.op("press", &Button::click);
});

}  // namespace hc
