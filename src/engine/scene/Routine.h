#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

/// Routines: work that spans frames, written as C++20 coroutines and owned by a component.
///
/// Starting one runs it at once up to its first wait, and it may finish inside that call. The engine resumes it once
/// per frame when its wait is over. A routine that awaits another runs it in place: a nested routine that never waits
/// costs no frame, and a `Task<T>` hands back a value. Stopping a routine destroys its frame, so its destructors run
/// and scope guards release what they hold; a routine stopped while it is running (its own hit kills the hero, whose
/// death stops it) is freed at its next wait. Parameters go by value, and a routine is never a capturing lambda.
namespace ostras {

class Component;

namespace detail {

struct RoutineEntry;

struct PromiseBase {
    RoutineEntry* entry = nullptr;
    /// The routine that awaits this one; empty at the root.
    std::coroutine_handle<> parent;
};

enum class WaitKind : uint8_t { Frame, GameTime, RealTime, Condition };

struct WaitRequest {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
};

void Park(RoutineEntry* entry, std::coroutine_handle<> leaf, WaitRequest request);
void Finish(RoutineEntry* entry);

template <class T>
struct ValueSlot {
    std::optional<T> value;
    void return_value(T result) { value = std::move(result); }
    T Take() { return std::move(*value); }
};

template <>
struct ValueSlot<void> {
    void return_void() {}
    void Take() {}
};

} // namespace detail

/// A routine that ends with a value of type T. `Routine` is the one that ends with nothing.
template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase, detail::ValueSlot<T> {
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                    auto& promise = self.promise();
                    if (promise.parent) return promise.parent;
                    if (promise.entry) detail::Finish(promise.entry);
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        // The game raises no exceptions; one escaping a routine is a fault to stop at.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() {
        if (_handle) _handle.destroy();
    }

    // Awaiting a task runs it now, inside the awaiting routine.
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> awaiting) noexcept {
        auto& promise = _handle.promise();
        promise.parent = awaiting;
        promise.entry = awaiting.promise().entry;
        return _handle;
    }
    T await_resume() { return _handle.promise().Take(); }

    /// For the scheduler, which then owns the frame.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Task(Handle handle) : _handle(handle) {}

    Handle _handle;
};

using Routine = Task<void>;

/// What `co_await` accepts besides another routine.
class [[nodiscard]] Wait {
public:
    explicit Wait(detail::WaitRequest request) : _request(std::move(request)) {}

    bool await_ready() const { return _request.kind == detail::WaitKind::Condition && _request.condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) {
        detail::Park(waiting.promise().entry, waiting, std::move(_request));
    }
    void await_resume() const noexcept {}

private:
    detail::WaitRequest _request;
};

/// Until the next frame.
inline Wait WaitFrame() {
    return Wait({.kind = detail::WaitKind::Frame});
}

/// Game seconds: stretched by slow motion, stopped at time scale 0. Never less than one frame.
inline Wait WaitSeconds(double seconds) {
    return Wait({.kind = detail::WaitKind::GameTime, .seconds = seconds});
}

/// Real seconds, whatever the time scale. Never less than one frame.
inline Wait WaitRealSeconds(double seconds) {
    return Wait({.kind = detail::WaitKind::RealTime, .seconds = seconds});
}

/// Until the condition holds; checked once per frame, and at once.
inline Wait WaitUntil(std::function<bool()> condition) {
    return Wait({.kind = detail::WaitKind::Condition, .condition = std::move(condition)});
}

inline Wait WaitWhile(std::function<bool()> condition) {
    return WaitUntil([condition = std::move(condition)] { return !condition(); });
}

/// Names a started routine or delayed call. Running() is false once it has finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const;
    explicit operator bool() const { return Running(); }

private:
    friend class Routines;
    RoutineHandle(uint32_t index, uint64_t id) : _index(index), _id(id) {}

    uint32_t _index = 0;
    uint64_t _id = 0;
};

/// The scheduler. Components start and stop their routines through their own methods; the engine steps it.
class Routines {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static RoutineHandle Call(Component& owner, double delay, double interval, bool realTime,
                              std::function<void()> call);
    static void Stop(const RoutineHandle& handle);
    static void StopOwnedBy(const Component& owner);
    static int Count();

private:
    friend class Engine;
    friend class RoutineHandle;

    /// Resumes every routine whose wait is over and makes every delayed call that is due, in the order they began.
    static void Step();
    static void StopAll();
};

} // namespace ostras
