#include "platform/core/ObjectPool.h"

#include <new>

#include "platform/core/SceneObject.h"
#include "platform/core/SlotAllocation.h"

namespace hc {

ObjectPool::ObjectPool() : slots_(1) {}

ObjectPool* ObjectPool::make() {
    // Built on first use and never destroyed: a World kept in a static (a
    // fuzzer's, a tool's) may be destroyed after every other static, and its
    // scenes still release their objects here then.
    alignas(ObjectPool) static unsigned char storage[sizeof(ObjectPool)];
    return new (storage) ObjectPool();
}

ObjectRef ObjectPool::adopt(std::unique_ptr<SceneObject> object) {
    // Room for every slot in the free list, so that releasing never allocates
    // (a tear-down after memory ran out must not need more of it).
    if (free_.capacity() < slots_.size() + 1) free_.reserve(2 * (slots_.size() + 1));
    const std::uint32_t index = takeSlot(slots_, free_);
    Slot& s = slots_[index];
    s.object = std::move(object);
    ++live_;
    ObjectRef ref;
    ref.index_ = index;
    ref.generation_ = s.generation;
    s.object->self_ = ref;
    return ref;
}

std::unique_ptr<SceneObject> ObjectPool::take(const ObjectRef& ref) {
    if (ref.index_ == 0 || ref.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[ref.index_];
    if (s.generation != ref.generation_ || !s.object) return nullptr;
    // Bump the generation first so handles read from now on see null.
    s.generation = nextGeneration(s.generation);
    std::unique_ptr<SceneObject> object = std::move(s.object);
    free_.push_back(ref.index_);
    --live_;
    return object;
}

void ObjectPool::release(const ObjectRef& ref) {
    // The object dies after its slot is free: handles read during its destruction see null.
    std::unique_ptr<SceneObject> dying = take(ref);
    dying.reset();
}

ObjectRef::ObjectRef(const SceneObject* object) {
    if (object) *this = object->ref();
}

}  // namespace hc
