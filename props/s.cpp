/*
 * Keeps the sound source on the same object playing by polling it every frame; the content check
 * reports a missing source or an empty clip beforehand.
 */
#include "props/s.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/services/SoundSource.h"

namespace hc {

void s::onFrame() {
    // Playing already: telling it again would only restart the clip every frame.
    SoundSource* speaker = get<SoundSource>();
    // A disabled or inactive source is left alone and starts once it is enabled again.
    if (speaker && speaker->isActiveAndEnabled() && !speaker->isPlaying()) speaker->play();
}

namespace {

void checkSpeaker(const s& c, std::vector<ContentError>& out) {
    // The cast relies on the name "SoundSource" being registered for that very class.
    const auto* speaker = static_cast<const SoundSource*>(c.object().getByName("SoundSource"));
    if (!speaker)
        checks::problem(c, out, "", "no SoundSource on its object: nothing to play",
                        "add a SoundSource with a clip to " + c.object().path());
    else if (speaker->clip.empty())
        checks::problem(c, out, "", "its SoundSource has no clip",
                        "give the SoundSource of " + c.object().path() + " a clip");
}

const Registration<s> registration("s", [](ClassBuilder<s>& c) { c.check(&checkSpeaker); });

}  // namespace
}  // namespace hc
