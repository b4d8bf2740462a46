/*
 * Turns a rule's verdict into a dialog and a stopped clock. A rule starts from a factory,
 * optionally refines the value with on and keepingTime, which return changed copies, and finishes
 * with open.
 */
#include "flow/MissionOutcome.h"

#include "flow/GameDialogs.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

MissionOutcome MissionOutcome::on(const SceneObject* object) const {
    MissionOutcome o = *this;
    // Kept apart from the pointer so that on(nullptr) means "no dialogs" and does not fall back to
    // the "MainCamera" object.
    o.named_ = true;
    o.dialogsOn_ = object;
    return o;
}

MissionOutcome MissionOutcome::keepingTime() const {
    MissionOutcome o = *this;
    o.stopsTime_ = false;
    return o;
}

std::string MissionOutcome::name() const {
    switch (kind_) {
        case Kind::Success: return "success";
        case Kind::Failure: return "failure";
        case Kind::TimeUp: return "time-up";
    }
    return "";
}

void MissionOutcome::open(const Component& by) const {
    const SceneObject* holder = named_ ? dialogsOn_ : by.scene().findWithTag("MainCamera");
    GameDialogs* dialogs = holder ? holder->get<GameDialogs>() : nullptr;
    if (!dialogs) {
        const std::string where = named_ ? (holder ? "on \"" + holder->path() + "\"" : "(its object is not set)")
                                         : "on the object tagged \"MainCamera\"";
        debugLog(by.className() + " on \"" + by.object().path() + "\": no GameDialogs " + where + " to open the " +
                 name() + " dialog");
    } else {
        switch (kind_) {
            case Kind::Success: dialogs->Dia_Success(); break;
            case Kind::Failure: dialogs->Dia_Failed(); break;
            case Kind::TimeUp: dialogs->Dia_TimesUp(); break;
        }
    }
    // Outside the branch above, so the mission ends even without a dialog, and after it, because
    // the Dia_ outcome operations leave time running.
    if (stopsTime_) by.world().setTimeScale(0);
}

}  // namespace hc
