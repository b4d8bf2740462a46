/*
 * Drives coroutines kept in one vector in start order. start() runs a new one straight to its
 * first wait; each co_await leaves its wake condition in the promise, and resume() later tests
 * that condition and continues the ones that are due. Ending a sequence early only marks its entry
 * dead; compact() destroys the coroutine frame later, once that sequence is no longer executing.
 */
#include "platform/core/SequenceScheduler.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace hc {

// Runs inside the coroutine's own catch block, so the bare throw recovers the current exception.
// The coroutine then reaches its final suspend, and run() sees it as done.
void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        debugLog(std::string("sequence ended by an error: ") + e.what());
    } catch (...) {
        debugLog("sequence ended by an unknown error");
    }
}

void SequenceWait::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.until = std::move(until);
    const SequenceScheduler* s = p.scheduler;
    const std::uint64_t frame = s ? s->frame() : 0;
    // At least one frame passes whatever the kind: wait(1.5f) begun in frame 100 at scaled clock
    // 10 gives wakeFrame 101 and wakeAt 11.5, and both must be reached.
    p.wakeFrame = frame + 1;
    switch (kind) {
        case Sequence::promise_type::Wait::Scaled: p.wakeAt = (s ? s->scaledClock() : 0) + seconds; break;
        case Sequence::promise_type::Wait::Real: p.wakeAt = (s ? s->realClock() : 0) + seconds; break;
        default: p.wakeAt = 0; break;
    }
}

SequenceScheduler::~SequenceScheduler() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

void SequenceScheduler::start(Component* owner, Sequence sequence, std::string_view name) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    h.promise().scheduler = this;
    entries_.push_back(Entry{h, owner, std::string(name)});
    ++owners_[owner];
    run(entries_.size() - 1);
}

void SequenceScheduler::kill(Entry& e) {
    // A second call must not lower the owner's count again; hasAny() relies on the count being
    // erased at zero.
    if (e.dead) return;
    e.dead = true;
    needsCompact_ = true;
    auto it = owners_.find(e.owner);
    if (it != owners_.end() && --it->second == 0) owners_.erase(it);
}

void SequenceScheduler::run(std::size_t index) {
    // Entries may be appended while this one runs: address by index only.
    entries_[index].running = true;
    ++depth_;
    Sequence::Handle h = entries_[index].handle;
    h.resume();
    --depth_;
    entries_[index].running = false;
    if (h.done()) kill(entries_[index]);
    // A sequence started from inside another gets here with depth_ still above 0; compacting then
    // would shift the indices that the outer run() and resume() hold.
    if (depth_ == 0 && needsCompact_) compact();
}

void SequenceScheduler::stop(const Component* owner, std::string_view name) {
    if (!hasAny(owner)) return;
    for (Entry& e : entries_) {
        if (e.dead || e.owner != owner) continue;
        if (!name.empty() && e.name != name) continue;
        kill(e);
    }
    if (depth_ == 0 && needsCompact_) compact();
}

void SequenceScheduler::stopPrefix(const Component* owner, std::string_view prefix) {
    if (!hasAny(owner)) return;
    for (Entry& e : entries_) {
        if (e.dead || e.owner != owner || e.name.compare(0, prefix.size(), prefix) != 0) continue;
        kill(e);
    }
    if (depth_ == 0 && needsCompact_) compact();
}

void SequenceScheduler::stopEverything() {
    for (Entry& e : entries_) e.dead = true;
    owners_.clear();
    needsCompact_ = !entries_.empty();
    if (depth_ == 0 && needsCompact_) compact();
}

bool SequenceScheduler::running(const Component* owner, std::string_view name) const {
    if (!hasAny(owner)) return false;
    for (const Entry& e : entries_)
        if (!e.dead && e.owner == owner && e.name == name) return true;
    return false;
}

bool SequenceScheduler::due(const Entry& e) const {
    const auto& p = e.handle.promise();
    if (frame_ < p.wakeFrame) return false;
    using W = Sequence::promise_type::Wait;
    switch (p.wait) {
        case W::Frame: return true;
        // The margin absorbs rounding in summed clocks: ten steps of 0.1 give 0.9999999999999999,
        // which still meets a wakeAt of 1.
        case W::Scaled: return scaled_ + 1e-9 >= p.wakeAt;
        case W::Real: return real_ + 1e-9 >= p.wakeAt;
        case W::Until: return !p.until || p.until();
    }
    return true;
}

void SequenceScheduler::resume(std::uint64_t frame, double scaledClock, double realClock) {
    setClocks(frame, scaledClock, realClock);
    ++depth_;
    const std::size_t n = entries_.size();  // started this pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running || !due(e)) continue;
        run(i);
    }
    --depth_;
    if (needsCompact_) compact();
}

void SequenceScheduler::compact() {
    needsCompact_ = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // A dead entry that is still running stays, since destroying a coroutine that is not
        // suspended is undefined. Survivors slide down in order: A, dead B, C becomes A, C.
        if (e.dead && !e.running) {
            if (e.handle) e.handle.destroy();
            continue;
        }
        if (out != i) entries_[out] = std::move(e);
        ++out;
    }
    entries_.resize(out);
}

}  // namespace hc
