#pragma once
// The two steps every generation-checked handle table shares (scene objects,
// physics bodies and characters, navigation agents): reuse a freed slot
// before growing, and move a freed slot to a generation no old handle has.
#include <cstdint>
#include <vector>

namespace hc {

// Index of a free slot of `slots`: the most recently freed one, else a new
// value-initialised one appended at the end.
template <class Slots>
[[nodiscard]] std::uint32_t takeSlot(Slots& slots, std::vector<std::uint32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        const std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

// The generation after `g`; never 0, which marks a handle that was never issued.
[[nodiscard]] constexpr std::uint32_t nextGeneration(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

}  // namespace hc
