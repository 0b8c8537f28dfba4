/*
 * Lets a coroutine tell its driver what it waits for. Each awaiter suspends the coroutine and
 * writes a WaitKind into its promise, with a duration for seconds, and the driver reads them once
 * resume() returns. A Routine owns the coroutine frame and destroys it, until release() hands both
 * the handle and that duty to the caller.
 */
#pragma once
// Timed routines as C++20 coroutines: `co_await WaitForSeconds{1}` waits seconds of scaled game
// time, `co_await WaitForEndOfFrame{}` until the end of the frame, `co_await WaitForNextFrame{}`
// until the next frame's routine step. A routine is owned by the component that started it.

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, EndOfFrame, NextFrame };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // The body does not run at creation; its first statement waits for the first resume().
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame and its promise, so done() and error can
        // still be read; the holder of the handle must then destroy the frame.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Stored here, the exception does not leave resume(); the driver has to look at error.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

}  // namespace engine
