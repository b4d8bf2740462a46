#pragma once
// Memory set aside for tearing down. A load that runs out of memory throws
// std::bad_alloc; what catches it then tears the world down, and that needs
// a little memory of its own (lists of the objects to unload). The reserve is
// taken while memory is plentiful and given back at the start of every
// tear-down, so that one never finds the heap empty. Until it is touched it
// costs address space, not memory.
#include <cstddef>

namespace hc {

class MemoryReserve {
public:
    static constexpr std::size_t kBytes = std::size_t{16} << 20;

    // Sets the reserve aside again when it is not (quietly does without when
    // even that fails).
    static void arm() noexcept;
    // Gives it back to the heap.
    static void release() noexcept;
    [[nodiscard]] static bool armed() noexcept;
};

}  // namespace hc
