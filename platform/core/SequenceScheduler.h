#pragma once
// Runs the timed sequences of one scene. Each frame, after the per-frame
// step, every sequence whose wait is over resumes, in the order started.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Sequence.h"

namespace hc {

class Component;

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Takes `sequence`, owned by `owner`, and runs it to its first wait now.
    void start(Component* owner, Sequence sequence, std::string_view name);
    // Ends every sequence of `owner` named `name` (all of them when name is empty).
    void stop(const Component* owner, std::string_view name);
    void stopAll(const Component* owner) { stop(owner, {}); }
    // Ends every sequence of `owner` whose name starts with `prefix`.
    void stopPrefix(const Component* owner, std::string_view prefix);
    // Ends every sequence of every owner (scene unload).
    void stopEverything();
    [[nodiscard]] bool running(const Component* owner, std::string_view name) const;
    // Resumes every due sequence; `frame` is the frame number now running,
    // the clocks are the scaled and unscaled seconds since the scene loaded.
    void resume(std::uint64_t frame, double scaledClock, double realClock);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    // Clocks and frame as seen by waits that begin now.
    [[nodiscard]] std::uint64_t frame() const { return frame_; }
    [[nodiscard]] double scaledClock() const { return scaled_; }
    [[nodiscard]] double realClock() const { return real_; }
    void setClocks(std::uint64_t frame, double scaled, double real) {
        frame_ = frame;
        scaled_ = scaled;
        real_ = real;
    }

private:
    struct Entry {
        Sequence::Handle handle;
        Component* owner = nullptr;
        std::string name;
        bool dead = false;
        bool running = false;
    };
    bool due(const Entry& e) const;
    void run(std::size_t index);
    void compact();
    void kill(Entry& e);
    // Whether `owner` has a sequence that has not ended (most components have none).
    [[nodiscard]] bool hasAny(const Component* owner) const { return owners_.count(owner) != 0; }

    std::vector<Entry> entries_;
    std::unordered_map<const Component*, std::uint32_t> owners_;  // sequences not ended, per owner
    std::uint64_t frame_ = 0;
    double scaled_ = 0;
    double real_ = 0;
    int depth_ = 0;  // >0 while resuming: removal is deferred to compaction
    bool needsCompact_ = false;
};

}  // namespace hc
