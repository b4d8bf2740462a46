#pragma once
// Timed sequences: C++20 coroutines that a component starts and that resume
// after the per-frame step, in the order they were started.
//
//   Sequence MyComponent::opening() {
//       co_await wait(1.5f);          // scaled seconds; frozen while time scale is 0
//       co_await wait(0);             // the next frame
//       co_await waitRealtime(0.5f);  // unscaled seconds
//       co_await waitUntil([&] { return done; });
//   }
//   startSequence(opening(), "opening");   // or startSequence("opening") when registered
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace hc {

class SequenceScheduler;

class Sequence {
public:
    struct promise_type {
        enum class Wait { Frame, Scaled, Real, Until };
        Wait wait = Wait::Frame;
        double wakeAt = 0;            // scaled or real clock value to wake at
        std::uint64_t wakeFrame = 0;  // never before this frame
        std::function<bool()> until;
        SequenceScheduler* scheduler = nullptr;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// The awaitable returned by wait(), waitRealtime() and waitUntil().
struct SequenceWait {
    Sequence::promise_type::Wait kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time; 0 (or less) waits for the next frame.
[[nodiscard]] inline SequenceWait wait(float seconds) {
    return {seconds > 0 ? Sequence::promise_type::Wait::Scaled : Sequence::promise_type::Wait::Frame, seconds, {}};
}
// Waits `seconds` of real (unscaled) time.
[[nodiscard]] inline SequenceWait waitRealtime(float seconds) {
    return {Sequence::promise_type::Wait::Real, seconds, {}};
}
// Waits until `condition` holds, checked once per frame from the next frame on.
[[nodiscard]] inline SequenceWait waitUntil(std::function<bool()> condition) {
    return {Sequence::promise_type::Wait::Until, 0, std::move(condition)};
}

}  // namespace hc
