/*
 * Turns the state of a world into text and hashes that text, so that two runs can be compared by
 * one number. canonicalText walks the scene, the flags, the clock and the preferences in turn;
 * compute passes its text to fnv1a, and hex makes the result printable. No state is kept between
 * calls, and the frame count comes from the caller. The order and wording of the lines feed the
 * hash, so digests taken before and after a format change cannot be compared.
 */
#include "app/session/WorldDigest.h"

#include <cmath>
#include <cstdio>

#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"

namespace hc {

namespace {

// Rounded to 1e-4 so that the last bits of float arithmetic never show; -0 prints as 0.
std::string rounded(float x) {
    double r = std::round(static_cast<double>(x) * 1e4) / 1e4;
    // Negative zero compares equal to 0, so this drops its sign: -0.00003 rounds to -0 and would
    // otherwise print as "-0.0000".
    if (r == 0) r = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", r);
    return buf;
}

std::string vec(const Vec3& v) { return rounded(v.x) + " " + rounded(v.y) + " " + rounded(v.z); }

}  // namespace

std::string WorldDigest::canonicalText(World& world, std::uint64_t framesRun) {
    std::string out;
    out += "scene " + std::to_string(world.sceneIndex()) + "\n";
    for (const SceneObject* o : world.scene().allObjects()) {
        const Quat q = o->localRotation();
        out += "object " + o->path() + " tag=" + o->tag() + " active=" + (o->activeSelf() ? "1" : "0") +
               " pos=" + vec(o->localPosition()) + " rot=" + rounded(q.w) + " " + rounded(q.x) + " " + rounded(q.y) +
               " " + rounded(q.z) + " scale=" + vec(o->localScale()) + "\n";
        for (const auto& c : o->components()) {
            out += "  component " + c->className() + " enabled=" + (c->enabled() ? "1" : "0") + "\n";
            // Field values are written as their own toString gives them; rounded() is not applied
            // here.
            for (const FieldInfo& f : c->classInfo().fields) out += "    " + f.name + "=" + f.get(*c).toString() + "\n";
        }
    }
    for (const FlagInfo* f : FlagRegistry::instance().all())
        out += "flag " + f->name + "=" + f->get().toString() + "\n";
    char buf[96];
    std::snprintf(buf, sizeof buf, "time %.6f scale %.6f frames %llu\n", world.time().time,
                  static_cast<double>(world.time().timeScale), static_cast<unsigned long long>(framesRun));
    out += buf;
    for (const auto& [key, value] : world.prefs().all()) out += "pref " + key + "=" + std::to_string(value) + "\n";
    return out;
}

std::uint64_t WorldDigest::fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    // Unsigned bytes matter: a signed char above 127 would be sign-extended and disturb the upper
    // bits of h. The product wraps modulo 2^64.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t WorldDigest::compute(World& world, std::uint64_t framesRun) {
    return fnv1a(canonicalText(world, framesRun));
}

std::string WorldDigest::hex(std::uint64_t digest) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
    return buf;
}

}  // namespace hc
