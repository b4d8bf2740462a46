/*
 * Implements what Component does beyond its own state: where its memory comes from, how enabling
 * reaches the scene, and how timed sequences start and stop. Sequence calls go to the scene's
 * sequence runner with this component as owner and a name as the handle for stopping them later.
 * startOnce adds a list of used names per component, and invoke wraps an operation call in a
 * coroutine whose name begins with "invoke:". These calls do not belong in a constructor, where
 * object_ and info_ are still null.
 */
#include "platform/core/Component.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

// Under AddressSanitizer components are allocated one by one from the
// system heap, so that a freed component is poisoned and quarantined like
// any other freed memory and every use after its free is reported; the slot
// pools below would hand the slot out again and hide it.
#if defined(__SANITIZE_ADDRESS__)
#define HEROCITY_PLAIN_COMPONENT_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEROCITY_PLAIN_COMPONENT_HEAP 1
#endif
#endif

namespace hc {

#ifndef HEROCITY_PLAIN_COMPONENT_HEAP
namespace {

// Fixed-size slots carved from 64 KiB chunks, one pool per 16-byte size class.
// Only the game thread makes components, so no locking is needed.
class SlotPools {
public:
    static constexpr std::size_t kGranule = 16;
    // Larger sizes go to the global heap. allocate and release must apply the same limit, or a
    // block would go back to the wrong place.
    static constexpr std::size_t kMaxPooled = 1024;

    void* allocate(std::size_t size) {
        if (size > kMaxPooled) return ::operator new(size);
        // Sizes round up to the next multiple of 16: 100 bytes give index 7 and slots of 112
        // bytes.
        Pool& p = pools_[(size + kGranule - 1) / kGranule];
        if (!p.free) refill(p, ((size + kGranule - 1) / kGranule) * kGranule);
        FreeSlot* s = p.free;
        p.free = s->next;
        return s;
    }
    void release(void* ptr, std::size_t size) noexcept {
        if (!ptr) return;
        if (size > kMaxPooled) {
            ::operator delete(ptr);
            return;
        }
        Pool& p = pools_[(size + kGranule - 1) / kGranule];
        auto* s = static_cast<FreeSlot*>(ptr);
        // The link overwrites the first bytes of the freed component, and this slot is the next
        // one its pool hands out. Chunks are kept, so the memory serves later components of the
        // same size class.
        s->next = p.free;
        p.free = s;
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Pool {
        FreeSlot* free = nullptr;
    };
    void refill(Pool& p, std::size_t slot) {
        constexpr std::size_t kChunk = 64 * 1024;
        chunks_.push_back(std::make_unique<std::byte[]>(kChunk));
        std::byte* base = chunks_.back().get();
        // For 112-byte slots this gives 585 per chunk, with the last 16 bytes left unused.
        const std::size_t n = kChunk / slot;
        // Thread the free list in address order so consecutive allocations are adjacent.
        for (std::size_t i = n; i-- > 0;) {
            auto* s = reinterpret_cast<FreeSlot*>(base + i * slot);
            s->next = p.free;
            p.free = s;
        }
    }
    // Indexes run from 0 to 64, hence the extra entry: a 1024-byte component uses pool 64.
    Pool pools_[kMaxPooled / kGranule + 1];
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

SlotPools& slotPools() {
    static SlotPools* const pools =
        std::make_unique<SlotPools>().release();  // lives to program exit: components may outlive other statics
    return *pools;
}

}  // namespace
#endif

#ifdef HEROCITY_PLAIN_COMPONENT_HEAP
void* Component::operator new(std::size_t size) { return ::operator new(size); }
void Component::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* Component::operator new(std::size_t size) { return slotPools().allocate(size); }
// The virtual destructor makes a delete through a Component pointer pass the size of the real
// class, which leads back to the pool the slot came from.
void Component::operator delete(void* p, std::size_t size) noexcept { slotPools().release(p, size); }
#endif

Component::~Component() = default;

ObjectRef Component::objectRef() const { return object_->ref(); }

const std::string& Component::className() const { return info_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the scene is told, so that code run by the notice reads the new state. Without a
    // scene only the flag changes.
    enabled_ = on;
    if (Scene* s = object_->scene()) s->onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

Vec3 Component::position() const { return object_->position(); }

World& Component::world() const { return *object_->scene()->world(); }

Scene& Component::scene() const { return *object_->scene(); }

void Component::startSequence(Sequence sequence, std::string_view name) {
    // The sequence was passed by value, so returning here or below destroys it without a log entry
    // in this first case.
    if (removed_ || !object_->scene()) return;
    // A sequence cannot start on an inactive object (it would never be resumed).
    if (!object_->activeInHierarchy()) {
        debugLog("sequence " + std::string(name) + " not started: " + object_->path() + " is inactive");
        return;
    }
    object_->scene()->sequences().start(this, std::move(sequence), name);
}

bool Component::startSequence(std::string_view name) {
    const SequenceInfo* info = info_->sequence(name);
    if (!info) return false;
    startSequence(info->make(*this), name);
    // True means the name is registered; the start itself may still have been declined, as on an
    // inactive object.
    return true;
}

// Records `name` as started once; false when it already was.
static bool markOnce(std::unique_ptr<std::vector<std::string>>& names, std::string_view name) {
    if (!names) names = std::make_unique<std::vector<std::string>>();
    for (const std::string& n : *names)
        if (n == name) return false;
    names->emplace_back(name);
    return true;
}

bool Component::startOnce(std::string_view name) {
    // The lookup comes first so that an unknown name is not recorded. A known name is recorded
    // before the start, so a repeated request from the sequence's first step is refused; it also
    // stays used when the object is inactive.
    if (!info_->sequence(name) || !markOnce(startedOnce_, name)) return false;
    return startSequence(name);
}

bool Component::startOnce(Sequence sequence, std::string_view name) {
    if (!markOnce(startedOnce_, name)) return false;
    startSequence(std::move(sequence), name);
    return true;
}

void Component::stopSequence(std::string_view name) {
    // An empty name stops nothing; sequences started without a name end through stopAllSequences.
    if (name.empty() || !object_->scene()) return;
    object_->scene()->sequences().stop(this, name);
}

void Component::stopAllSequences() {
    if (object_->scene()) object_->scene()->sequences().stopAll(this);
}

bool Component::isSequenceRunning(std::string_view name) const {
    return object_->scene() && object_->scene()->sequences().running(this, name);
}

// `op` is a string by value because the coroutine outlives the call that made it, and a view could
// dangle by the first wait's end.
static Sequence delayedCall(Component* self, std::string op, float delay, float interval) {
    co_await wait(delay);
    for (;;) {
        if (const OperationInfo* info = self->classInfo().operation(op)) {
            std::string error;
            // A failed call is logged but does not end the loop, so a repeating invoke tries again
            // after the next interval.
            if (!info->call(self, {}, error)) debugLog("invoke " + op + ": " + error);
        } else {
            debugLog("invoke " + op + ": no such operation on " + self->className());
        }
        if (interval <= 0) co_return;
        co_await wait(interval);
    }
}

void Component::invoke(std::string_view operation, float delay) {
    startSequence(delayedCall(this, std::string(operation), delay, 0), "invoke:" + std::string(operation));
}

void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    // delayedCall takes an interval of 0 as a single call, so 0 or less becomes a tiny positive
    // wait to keep it repeating.
    startSequence(delayedCall(this, std::string(operation), delay, interval > 0 ? interval : 0.0001f),
                  "invoke:" + std::string(operation));
}

void Component::cancelInvoke(std::string_view operation) {
    if (!object_->scene()) return;
    if (!operation.empty()) {
        object_->scene()->sequences().stop(this, "invoke:" + std::string(operation));
        return;
    }
    // With no operation given, the shared prefix selects the pending invokes and leaves sequences
    // with other names running.
    object_->scene()->sequences().stopPrefix(this, "invoke:");
}

}  // namespace hc
