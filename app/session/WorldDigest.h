#pragma once
// A stable 64-bit digest of the whole world state, for checking that two runs
// of a scenario are the same frame for frame: every object in scene order
// (path, tag, activeSelf, transform rounded to 1e-4), every component (class,
// enabled, each reflected field), every class-level flag, time and frame
// counts, and the saved preferences.
#include <cstdint>
#include <string>

namespace hc {

class World;

class WorldDigest {
public:
    // The canonical text the digest is taken of (one item a line).
    [[nodiscard]] static std::string canonicalText(World& world, std::uint64_t framesRun);
    // FNV-1a (64 bit) of canonicalText().
    [[nodiscard]] static std::uint64_t compute(World& world, std::uint64_t framesRun);
    // The digest as 16 lower-case hex digits.
    [[nodiscard]] static std::string hex(std::uint64_t digest);
    // FNV-1a (64 bit) of `text`.
    [[nodiscard]] static std::uint64_t fnv1a(const std::string& text);
};

}  // namespace hc
