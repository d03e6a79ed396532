/*
 * A Routine owns its coroutine frame until release() gives the bare handle away, after which its
 * destructor has nothing to destroy. Each awaitable suspends unconditionally and passes the
 * coroutine's handle to the scheduler, which finds its record through the promise's self.
 */
#pragma once
// Stepped routines: C++20 coroutines owned by a behaviour and resumed by the scheduler.
//
//   Routine TimeManage::TimeCount() {
//       while (remainingTime > 0) { co_await seconds(1); ... }
//   }
//   startRoutine(TimeCount());
#include <coroutine>
#include <cstdint>
#include <exception>

// A slot number plus the generation it had when the routine started, so a handle kept after the
// slot is reused stops matching; gen 0 means no routine.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;
    explicit operator bool() const { return gen != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        RoutineHandle self;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspending at birth keeps the body from running before Scheduler::start has filled in
        // self.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can be asked and destroy() called
        // afterwards.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Awaitables. Waits of seconds count scaled game time.
struct SecondsWait {
    float duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline SecondsWait seconds(float s) { return SecondsWait{s}; }
inline NextFrameWait nextFrame() { return {}; }
inline EndOfFrameWait endOfFrame() { return {}; }
