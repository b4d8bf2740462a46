/*
 * Keeps one heap block behind a function-local static, so arming twice still holds a single block
 * and releasing an empty reserve does nothing.
 */
#include "platform/core/MemoryReserve.h"

#include <memory>
#include <new>

namespace hc {

namespace {

std::unique_ptr<char[]>& reserve() {
    static std::unique_ptr<char[]> block;
    return block;
}

}  // namespace

void MemoryReserve::arm() noexcept {
    if (reserve()) return;
    try {
        reserve() = std::make_unique_for_overwrite<char[]>(kBytes);
    } catch (const std::bad_alloc&) {}
}

void MemoryReserve::release() noexcept { reserve().reset(); }

bool MemoryReserve::armed() noexcept { return reserve() != nullptr; }

}  // namespace hc
