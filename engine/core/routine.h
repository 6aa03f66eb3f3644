// Routine: a timed routine, a C++20 coroutine owned by a behaviour and resumed by the world.
//   co_await wait(0.1);     resumes at the first frame whose scaled time has reached now + 0.1
//   co_await next_frame();  resumes in the next frame
//   co_await other();       runs another routine to its end, then goes on
//   co_await scene_load;    resumes once an asynchronous scene load has finished
// A routine is a member function or a free function taking what it needs by value (a lambda
// coroutine's captures die with the lambda). Its states: running, waiting, done or cancelled.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace lf {

using RoutineId = std::uint64_t;
class SceneLoad;

namespace detail {

enum class WaitKind { none, seconds, frame, scene_load };

// Scheduler bookkeeping shared by a routine and every routine it awaits.
struct RoutineState {
    RoutineId id = 0;
    std::coroutine_handle<> resume_at;
    WaitKind wait = WaitKind::none;
    double until = 0.0;
    std::uint64_t since_frame = 0;
    std::shared_ptr<const SceneLoad> load;
};

void wait_seconds(RoutineState& state, double seconds);
void wait_frame(RoutineState& state);
void wait_scene_load(RoutineState& state, std::shared_ptr<const SceneLoad> load);

}  // namespace detail

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToContinuation {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(
                    std::coroutine_handle<promise_type> done) noexcept {
                    auto next = done.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToContinuation{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Awaiting a routine from another one runs it to its end first.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().state->resume_at = h;
        detail::wait_seconds(*h.promise().state, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().state->resume_at = h;
        detail::wait_frame(*h.promise().state);
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return {seconds};
}
inline NextFrame next_frame() {
    return {};
}

}  // namespace lf
