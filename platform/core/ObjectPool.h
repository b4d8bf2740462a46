#pragma once
// Owner of every scene object of the program, in slots with generations so
// that ObjectRef handles can detect destroyed objects. The pool lives for the
// whole program (it is never destroyed), so handles may be read, and objects
// released, from any static destructor.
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
    // Ends the handle: every ObjectRef to it reads null from now on, but the
    // object itself is handed to the caller (null when `ref` is stale), who
    // frees it when no code of it can still be running.
    [[nodiscard]] std::unique_ptr<SceneObject> take(const ObjectRef& ref);
    [[nodiscard]] SceneObject* resolve(std::uint32_t index, std::uint32_t generation) const {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object.get() : nullptr;
    }
    [[nodiscard]] std::size_t liveCount() const { return live_; }

    // Inline: every handle read goes through here.
    static ObjectPool& instance() {
        static ObjectPool* const pool = make();
        return *pool;
    }

private:
    ObjectPool();
    static ObjectPool* make();
    struct Slot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;  // slot 0 is never used (index 0 is the null handle)
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

// Here rather than in ObjectRef.h, which includes this at its end: a handle
// read is a slot look-up, inline at every caller.
inline SceneObject* ObjectRef::get() const { return ObjectPool::instance().resolve(index_, generation_); }

}  // namespace hc
