/*
 * Turns a button's text binding into a call. resolve() splits the operation text into class and
 * name and finds the operation and the component to run it on; press() then converts the argument
 * texts to the operation's parameters and makes the call. checkBinding() goes through the same
 * resolving and converting without calling, so a scene check reports binding errors in the words a
 * press would use. boundTo() compares a given call with the binding and calls nothing.
 */
#include "platform/ui/Button.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// Cuts at the last dot: "A.B.Run" gives class "A.B" and name "Run", and plain "Run" gives an empty
// class. `name` may be null when only the class is wanted.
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
    // The scan goes on after a hit so that a second class with the same operation is noticed. Null
    // with `error` set means ambiguous; null with `error` untouched means no class has it.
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

std::string Button::operationName() const {
    std::string name;
    splitClass(operation, &name);
    return name;
}

std::string Button::operationClass() const { return splitClass(operation, nullptr); }

bool Button::pressable() const { return interactable && isActiveAndEnabled(); }

bool Button::press(std::string* error) {
    std::string err;
    // The checks run in a lambda so that every failure leaves through one place below, which puts
    // the button's path in front of the reason.
    const bool ok = [&] {
        if (!pressable()) {
            err = "is not pressable (it must be active, enabled and interactable)";
            return false;
        }
        if (operation.empty()) {
            err = "is bound to no operation (fix: set its \"operation\" field)";
            return false;
        }
        // Catches a press that comes back to this button while its own operation is still running,
        // for example through a second button bound to press this one.
        if (pressing_) {
            err = "presses itself through \"" + operation + "\" (fix: bind it to another operation)";
            return false;
        }
        Binding b;
        if (!resolve(b, err)) return false;
        // The direct case, where the operation would run on this very button, is refused before
        // anything is called.
        if (b.self == this) {
            err = "presses itself through \"" + operation + "\" (fix: bind it to another operation)";
            return false;
        }
        const OperationInfo* op = b.op;
        Component* self = b.self;
        const std::string& label = b.label;
        ValueList values;
        if (!convertArguments(args, op->params, values, err, label)) return false;
        // Set only around the call: the failures above return without touching it, and it is
        // cleared before the result is looked at, so a failed call doesn't block the next press.
        pressing_ = true;
        std::string callError;
        const bool called = op->call(op->isStatic ? nullptr : self, values, callError);
        pressing_ = false;
        if (!called) {
            err = label + ": " + callError;
            return false;
        }
        ++presses_;
        return true;
    }();
    if (ok) return true;
    const std::string message = "button \"" + object().path() + "\" " + err;
    // The message goes to the caller or to the log, not both; a caller that passes `error` has to
    // report it itself.
    if (error) *error = message;
    else
        debugLog(message);
    return false;
}

void Button::click() { press(nullptr); }

bool Button::resolve(Binding& out, std::string& error) const {
    if (operation.empty()) {
        error = "is bound to no operation (fix: set its \"operation\" field)";
        return false;
    }
    // An empty target means this button's own object, while a target that was set but no longer
    // leads to an object gives null and fails below.
    SceneObject* on = target.empty() ? &object() : target.get();
    if (!on) {
        error = "target object is gone (fix: point \"target\" at an object of the scene)";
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
            error = "operation \"" + operation + "\" names no registered class \"" + cls + "\"" +
                    (hint.empty() ? std::string() : " (did you mean " + hint + "?)");
            return false;
        }
        op = info->operation(name);
        if (!op) {
            std::vector<std::string> names;
            for (const OperationInfo& o : info->operations) names.push_back(o.name);
            const std::string guess = closestName(name, names);
            error = "class " + cls + " has no operation \"" + name + "\"" +
                    (guess.empty() ? " (herocity classes " + cls + " lists its operations)"
                                   : " (did you mean \"" + cls + "." + guess + "\"?)");
            return false;
        }
        // Only an operation that runs on an instance needs the component on the target; for a
        // class-level one `self` stays null.
        if (!op->isStatic) {
            self = on->getByName(cls);
            if (!self) {
                error = "object \"" + on->path() + "\" has no " + cls + " component for \"" + operation + "\"";
                return false;
            }
        }
    } else {
        // Without a class prefix, the first component in order that has the operation wins, even
        // when a later one has it too.
        for (const auto& c : on->components()) {
            if (const OperationInfo* o = c->classInfo().operation(name)) {
                op = o;
                self = c.get();
                owner = c->className();
                break;
            }
        }
        // Class-level operations of other classes are tried only after the target's own
        // components.
        if (!op) op = findStaticAnywhere(name, owner, error);
        if (!op) {
            // A message already present is the ambiguity report and is kept, so callers must pass
            // `error` in empty.
            if (error.empty()) error = "no component on \"" + on->path() + "\" has an operation \"" + name + "\"";
            return false;
        }
    }
    out.op = op;
    out.self = self;
    out.label = owner + "." + name;
    return true;
}

bool Button::boundTo(const std::string& op, const std::vector<std::string>& callArgs) const {
    // A button bound to "Door.Open" matches both "Door.Open" and plain "Open".
    bool opMatches = op == operation || op == operationName();
    if (!opMatches && operationClass().empty()) {
        // "Class.Name" against a button bound to plain "Name": the same call
        // when the press would reach that class's component on the target.
        std::string name;
        const std::string cls = splitClass(op, &name);
        const SceneObject* on = target.empty() ? &object() : target.get();
        if (!cls.empty() && name == operation && on) {
            for (const auto& c : on->components()) {
                // Stops at the first component that has the operation, as resolve() does; a later
                // component of class `cls` doesn't count, because a press wouldn't reach it.
                if (!c->classInfo().operation(name)) continue;
                opMatches = c->className() == cls;
                break;
            }
        }
    }
    // Equal counts are required first, since the loop below indexes both lists by the same `i`.
    if (!opMatches || callArgs.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!values::sameText(args[i], callArgs[i])) return false;
    return true;
}

namespace {

// `herocity check`: the binding of a button in a scene calls something, with arguments that fit.
void checkBinding(const Button& b, std::vector<ContentError>& out) {
    if (b.operation.empty()) return;  // a button whose binding is set while the game runs
    const auto report = [&](const std::string& field, const std::string& message, const std::string& fix) {
        out.push_back({"", "", b.object().path(), "Button", field, message, fix});
    };
    Button::Binding binding;
    std::string error;
    if (!b.resolve(binding, error)) {
        // The resolver's message carries its fix in parentheses; keep it whole.
        report("operation", error, "bind the button to an operation that `herocity classes` lists on its target");
        return;
    }
    const Scene* scene = b.object().scene();
    // Arguments that name objects are looked up in the scene of the checked button, by path first
    // and then by plain name.
    const ReferenceResolver inScene = [scene](std::string_view path, ValueProblem& p) -> SceneObject* {
        SceneObject* o = scene ? scene->findByPath(path) : nullptr;
        if (!o && scene) o = scene->findByName(path);
        if (!o) p.message = "no such object in the scene";
        return o;
    };
    ValueList values;
    // The converted values are dropped; the conversion runs only for the error it may give.
    if (!convertArguments(b.args, binding.op->params, values, error, binding.label, inScene))
        report("args", error, "give " + binding.label + " one argument per parameter, as `herocity classes` shows");
}

}  // namespace

static const Registration<Button> registration("Button", [](ClassBuilder<Button>& c) {
    c.check(&checkBinding);
    c.field("interactable", &Button::interactable);
    c.field("target", &Button::target);
    c.field("operation", &Button::operation);
    c.field("args", &Button::args);
    c.op("press", &Button::click);
});

}  // namespace hc
