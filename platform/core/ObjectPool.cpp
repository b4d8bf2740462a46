#include "platform/core/ObjectPool.h"

#include "platform/core/SceneObject.h"
#include "platform/core/SlotAllocation.h"

namespace hc {

ObjectPool& ObjectPool::instance() {
    static ObjectPool pool;
    return pool;
}

ObjectRef ObjectPool::adopt(std::unique_ptr<SceneObject> object) {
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

void ObjectPool::release(const ObjectRef& ref) {
    if (ref.index_ == 0 || ref.index_ >= slots_.size()) return;
    Slot& s = slots_[ref.index_];
    if (s.generation != ref.generation_ || !s.object) return;
    // Bump the generation first so handles read during destruction see null.
    s.generation = nextGeneration(s.generation);
    std::unique_ptr<SceneObject> dying = std::move(s.object);
    dying.reset();
    free_.push_back(ref.index_);
    --live_;
}

ObjectRef::ObjectRef(const SceneObject* object) {
    if (object) *this = object->ref();
}

SceneObject* ObjectRef::get() const { return ObjectPool::instance().resolve(index_, generation_); }

}  // namespace hc
