/*
 * Starts a named routine of the level director when a suitable object enters the trigger. The
 * contact is matched by tag up the chain of parents, and the fired flag then blocks later
 * contacts. A check reports a missing director or an unknown routine name as a content error.
 */
#include "missions/CutsceneTrigger.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/SceneObject.h"

namespace hc {

namespace {

// True when `o` or one of its parents carries `tag` (a limb of the hero counts as the hero).
bool partOfTagged(const SceneObject* o, const std::string& tag) {
    for (; o; o = o->parent())
        if (o->compareTag(tag)) return true;
    return false;
}

void check(const CutsceneTrigger& t, std::vector<ContentError>& out) {
    const auto problem = [&](const std::string& field, std::string message, std::string fix) {
        out.push_back({"", "", t.object().path(), "CutsceneTrigger", field, std::move(message), std::move(fix)});
    };
    if (!t.director.get()) {
        problem("director", "director is not set (the level director whose routine runs)",
                "set \"director\" to the path of the object carrying lvlStart");
        // Stops here because the next test reads the director's class information and needs one to
        // exist.
        return;
    }
    if (!t.director->classInfo().sequence(t.sequence))
        problem("sequence", "lvlStart has no routine \"" + t.sequence + "\"",
                "name one of its routines, such as \"LevelFailed\" or \"LevelFailed2\"");
}

}  // namespace

void CutsceneTrigger::onTriggerEnter(const Contact& contact) {
    if (fired || !partOfTagged(contact.other.get(), tag)) return;
    lvlStart* d = director.get();
    if (!d) return;
    // Set only once a director is found, so a contact without one leaves the trigger armed. After
    // that, a second limb of the hero entering starts nothing more.
    fired = true;
    d->startOnce(sequence);
}

static const Registration<CutsceneTrigger> registration("CutsceneTrigger", [](ClassBuilder<CutsceneTrigger>& c) {
    c.check(&check);
    c.field("director", &CutsceneTrigger::director);
    c.field("sequence", &CutsceneTrigger::sequence);
    c.field("tag", &CutsceneTrigger::tag);
    c.field("fired", &CutsceneTrigger::fired);
});

}  // namespace hc
