#pragma once
// Owner of every scene object of the program, in slots with generations so
// that ObjectRef handles can detect destroyed objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace hc {

class ObjectPool {
public:
    // Takes ownership of `object` and gives it a fresh handle.
    ObjectRef adopt(std::unique_ptr<SceneObject> object);
    // Destroys the object behind `ref` now (callers defer this to frame end).
    void release(const ObjectRef& ref);
    [[nodiscard]] SceneObject* resolve(std::uint32_t index, std::uint32_t generation) const {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object.get() : nullptr;
    }
    [[nodiscard]] std::size_t liveCount() const { return live_; }

    static ObjectPool& instance();

private:
    struct Slot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1);
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace hc
