/*
 * Turns a death message into one call on a component elsewhere in the scene, found by class name
 * when the message arrives. The Operation text is split by the same helper in OnDead and in
 * checkHandler, so the content check and the running game agree on what is well formed. Failures
 * while running are logged and the game goes on.
 */
#include "platform/flight/FlightDeathHandler.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hc {

namespace {

// "Class.Name" split at the last dot; false when either part is missing.
bool split(const std::string& text, std::string& cls, std::string& op) {
    // The last dot counts: "A.B.C" gives class "A.B" and operation "C", while ".C" and "A." are
    // refused. On refusal both outputs are left untouched.
    const auto dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    cls = text.substr(0, dot);
    op = text.substr(dot + 1);
    return true;
}

}  // namespace

void FlightDeathHandler::OnDead(ObjectRef) {
    std::string cls, opName;
    if (!split(Operation, cls, opName)) {
        debugLog("FlightDeathHandler: \"" + Operation + "\" is not Class.Operation");
        return;
    }
    for (Component* c : scene().componentsOfClass(cls)) {
        // A component on an object already destroyed is passed over, so the next one of the class
        // can take the call.
        if (c->object().destroyed()) continue;
        const OperationInfo* op = c->classInfo().operation(opName);
        if (!op) break;
        std::string error;
        if (op->params.empty()) op->call(c, {}, error);
        else if (op->params.size() == 1 && op->params[0] == FieldKind::Int)
            op->call(c, {Value(Score)}, error);
        else
            error = "takes arguments other than one whole number";
        if (!error.empty()) debugLog("FlightDeathHandler: " + Operation + ": " + error);
        // Only one component is told, even when the call failed, so a death is not counted twice.
        return;
    }
    debugLog("FlightDeathHandler: no " + cls + " in the scene to tell of the death of " + object().name());
}

static void checkHandler(const FlightDeathHandler& h, std::vector<ContentError>& out) {
    std::string cls, opName;
    ContentError e;
    e.object = h.object().path();
    e.component = "FlightDeathHandler";
    e.field = "Operation";
    if (!split(h.Operation, cls, opName)) {
        e.message = "\"" + h.Operation + "\" does not name Class.Operation";
        e.fix = "write \"GameManager.AddScore\" for an enemy or \"GameManager.GameOver\" for the player";
        out.push_back(e);
        return;
    }
    // Looks in the class registry rather than the scene, so content passes even where no such
    // component is present.
    const ClassInfo* info = ClassRegistry::instance().find(cls);
    const OperationInfo* op = info ? info->operation(opName) : nullptr;
    if (!op) {
        e.message = "no operation " + h.Operation;
        e.fix = "name a registered Class.Operation (GameManager.AddScore, GameManager.GameOver)";
        out.push_back(e);
    }
}

static const Registration<FlightDeathHandler> registration("FlightDeathHandler",
                                                           [](ClassBuilder<FlightDeathHandler>& c) {
                                                               c.field("Operation", &FlightDeathHandler::Operation);
                                                               c.field("Score", &FlightDeathHandler::Score);
                                                               // Registered by name because message delivery looks
                                                               // operations up in the class info; the message must
                                                               // carry exactly one argument.
                                                               c.op("OnDead", &FlightDeathHandler::OnDead);
                                                               c.check(&checkHandler);
                                                           });

}  // namespace hc
