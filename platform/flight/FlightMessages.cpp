/*
 * Hands a named message to the components of an object and, if asked, of its ancestors, by calling
 * the registered operation of that name. Components without a matching operation are skipped
 * silently, and the result counts the calls that succeeded.
 */
#include "platform/flight/FlightMessages.h"

#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// Whether a value can be handed to a parameter of `kind` as it is.
bool fits(const Value& v, FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return v.is<int>();
        // A whole number may stand for a float, but a float is never cut down to an Int.
        case FieldKind::Float: return v.is<float>() || v.is<int>();
        case FieldKind::Bool: return v.is<bool>();
        case FieldKind::String: return v.is<std::string>();
        case FieldKind::Vec3: return v.is<Vec3>();
        case FieldKind::Object:
        case FieldKind::ComponentRef: return v.is<ObjectRef>() || v.isNone();
        default: return false;
    }
}

bool accepts(const OperationInfo& op, const ValueList& args) {
    if (op.params.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!fits(args[i], op.params[i])) return false;
    return true;
}

int deliver(SceneObject& o, std::string_view message, const ValueList& args) {
    // Handlers may add or remove components: walk a snapshot of ids.
    std::vector<std::pair<Component*, std::uint64_t>> snapshot;
    for (const auto& c : o.components()) snapshot.emplace_back(c.get(), c->id());
    int ran = 0;
    for (const auto& [c, id] : snapshot) {
        // The id is checked with the pointer because a new component could occupy a removed one's
        // address.
        if (!o.holds(c, id)) continue;
        const OperationInfo* op = c->classInfo().operation(message);
        if (!op || op->isStatic || !accepts(*op, args)) continue;
        std::string error;
        if (op->call(c, args, error)) ++ran;
    }
    return ran;
}

}  // namespace

int sendFlightMessage(SceneObject& target, std::string_view message, const ValueList& args, bool upwards, bool record) {
    // Recorded before any handler runs, so the cue is kept even when nothing answers.
    if (Scene* s = target.scene(); record && s && s->world()) s->world()->recordCue(target, message);
    int ran = 0;
    const ObjectRef start = target.ref();
    for (SceneObject* o = start.get(); o; o = upwards ? o->parent() : nullptr) {
        // An inactive object is skipped, but the climb goes on to its parent.
        if (!o->activeInHierarchy()) continue;
        const ObjectRef keep = o->ref();
        ran += deliver(*o, message, args);
        // The parent is read after the handlers have run, so an object moved by one passes the
        // message to its new parent.
        o = keep.get();  // a handler may have removed it: stop there
        if (!o) break;
    }
    return ran;
}

bool sameAircraft(const SceneObject& a, const SceneObject& b) {
    // Two siblings under one root give false; either of them with the root gives true.
    return &a == &b || a.isDescendantOf(b) || b.isDescendantOf(a);
}

}  // namespace hc
