// Tearing a world down after memory ran out: a load that throws std::bad_alloc
// is caught (the scenario runner reports it) and the world is then destroyed
// with the heap still full. That tear-down must find room and finish.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <sys/resource.h>

#include "platform/core/World.h"

namespace hc {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address space this process uses now, in bytes.
std::size_t addressSpace() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (f) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(pages) * 4096;
}

void tearDownWithTheHeapFull() {
    auto world = std::make_unique<World>(WorldOptions{});
    if (!world->loadScene(3)) std::_Exit(2);
    world->frame();
    std::vector<std::unique_ptr<char[]>> hog;
    hog.reserve(std::size_t{1} << 22);
    const rlimit limit{addressSpace() + (std::size_t{96} << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
    // Every size class, down to the smallest, until none is left.
    for (const std::size_t size :
         {std::size_t{1} << 20, std::size_t{1} << 16, std::size_t{4096}, std::size_t{256}, std::size_t{32}}) {
        try {
            while (hog.size() < hog.capacity()) hog.push_back(std::make_unique_for_overwrite<char[]>(size));
        } catch (const std::bad_alloc&) {}
    }
    world.reset();
    std::_Exit(0);
}

TEST(TearDown, AWorldIsTornDownEvenWhenTheHeapRanOut) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator reserves address space of its own";
    EXPECT_EXIT(tearDownWithTheHeapFull(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hc
