#pragma once
// Engine::Task<T>: an asynchronous operation written as a C++20 coroutine.
//
//   Engine::Task<int> LoadCount() { auto text = co_await assets.LoadText("x"); co_return size(text); }
//
// - A task starts running when it is called and runs until its first unfinished await.
// - Awaiting something that has already finished continues at once, in the same frame. Anything
//   unfinished completes from the main thread (asset loads finish in the frame loop), so a task
//   always resumes on the main thread.
// - A task that is started and never awaited is fire-and-forget: it keeps running on its own and,
//   if it ends with an exception, the exception is logged. Only that task ends.
// - A task can have an owner: `co_await Engine::OwnedBy(owner);` as its first line ties it to a
//   component, a scene object or a Lifetime member of a plain object. From then on, each time
//   the task resumes after an await and its owner is gone, that await raises Engine::Cancelled
//   instead of returning: nothing after it runs, the task ends there, and the fire-and-forget
//   boundary logs that at debug level only. Tasks it awaits are covered by the same owner. Let
//   Cancelled pass through any catch around an await (`catch (const Engine::Cancelled&) { throw; }`
//   before a catch of std::exception), and give locals no destructor that reaches the owner.

#include "engine/core/Cancelled.h"
#include "engine/core/Trackable.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace Engine {

// What `co_await Engine::OwnedBy(owner)` hands the task: its owner's handle.
struct TaskOwner {
    Handle Owner;
};
inline TaskOwner OwnedBy(const Trackable& owner) {
    return {owner.GetHandle()};
}

namespace Internal {

void LogUnhandledTaskError(const std::exception_ptr& error) noexcept;

// The awaiter an awaitable gives co_await, as the language finds it.
template <class A>
decltype(auto) AwaiterOf(A&& awaitable) {
    if constexpr (requires { static_cast<A&&>(awaitable).operator co_await(); }) {
        return static_cast<A&&>(awaitable).operator co_await();
    } else if constexpr (requires { operator co_await(static_cast<A&&>(awaitable)); }) {
        return operator co_await(static_cast<A&&>(awaitable));
    } else {
        return static_cast<A&&>(awaitable);
    }
}

struct TaskPromiseBase;

// Every await inside a task goes through this: on resuming, a task whose owner (or whose
// awaiting parent's owner) is gone stops with Cancelled.
template <class Awaiter>
struct OwnerCheckedAwaiter {
    Awaiter Inner;  // a reference for an awaiter the co_await expression already holds
    const TaskPromiseBase* Promise;

    bool await_ready() { return Inner.await_ready(); }
    template <class P>
    decltype(auto) await_suspend(std::coroutine_handle<P> h) {
        return Inner.await_suspend(h);
    }
    decltype(auto) await_resume();
};

struct TaskPromiseBase {
    std::coroutine_handle<> Continuation;
    std::exception_ptr Error;
    const TaskPromiseBase* Parent = nullptr;  // the task awaiting this one, once it awaits
    Handle Owner;
    bool HasOwner = false;
    bool Detached = false;  // the Task object is gone: the frame frees itself when it ends
    bool Observed = false;  // the result or the error was taken by an awaiter

    // True when this task's owner, or the owner of a task waiting on it, has gone.
    bool OwnerGone() const noexcept {
        for (const TaskPromiseBase* p = this; p != nullptr; p = p->Parent) {
            if (p->HasOwner && !p->Owner.IsAlive()) {
                return true;
            }
        }
        return false;
    }

    std::suspend_never await_transform(TaskOwner owner) noexcept {
        Owner = owner.Owner;
        HasOwner = true;
        return {};
    }
    template <class A>
    auto await_transform(A&& awaitable) {
        using Awaiter = decltype(AwaiterOf(static_cast<A&&>(awaitable)));
        return OwnerCheckedAwaiter<Awaiter>{AwaiterOf(static_cast<A&&>(awaitable)), this};
    }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            TaskPromiseBase& p = h.promise();
            if (p.Continuation) {
                return p.Continuation;
            }
            if (p.Detached) {
                if (p.Error) {
                    LogUnhandledTaskError(p.Error);
                }
                h.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { Error = std::current_exception(); }
};

template <class Awaiter>
decltype(auto) OwnerCheckedAwaiter<Awaiter>::await_resume() {
    if (Promise->OwnerGone()) {
        throw Cancelled("the task's owner is gone");
    }
    return Inner.await_resume();
}

}  // namespace Internal

template <class T = void>
class Task;

namespace Internal {

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> Value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& v) {
        Value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

}  // namespace Internal

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Internal::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const { return static_cast<bool>(_h); }
    bool IsDone() const { return _h && _h.done(); }
    bool HasError() const { return IsDone() && _h.promise().Error != nullptr; }

    // The result of a finished task; rethrows its exception. Only valid when IsDone().
    decltype(auto) Result() {
        promise_type& p = _h.promise();
        p.Observed = true;
        if (p.Error) {
            std::rethrow_exception(p.Error);
        }
        if constexpr (!std::is_void_v<T>) {
            return (*p.Value);
        }
    }

    // Lets go of the task without waiting for it: it runs on and logs its own failure.
    void Detach() { Release(); }

    struct Awaiter {
        Handle H;
        bool await_ready() const noexcept { return !H || H.done(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            H.promise().Continuation = awaiting;
            // A task awaited by a task is covered by the awaiting task's owner too.
            if constexpr (std::is_base_of_v<Internal::TaskPromiseBase, P>) {
                H.promise().Parent = &awaiting.promise();
            }
        }
        T await_resume() {
            promise_type& p = H.promise();
            p.Observed = true;
            if (p.Error) {
                std::rethrow_exception(p.Error);
            }
            if constexpr (!std::is_void_v<T>) {
                return std::move(*p.Value);
            }
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{_h}; }

private:
    void Release() {
        if (!_h) {
            return;
        }
        promise_type& p = _h.promise();
        if (_h.done()) {
            if (p.Error && !p.Observed) {
                Internal::LogUnhandledTaskError(p.Error);
            }
            _h.destroy();
        } else {
            // Fire-and-forget from here on; nobody will resume an awaiter of ours any more.
            p.Continuation = nullptr;
            p.Detached = true;
        }
        _h = {};
    }

    Handle _h;
};

namespace Internal {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace Internal

// A task that has already finished with value.
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
inline Task<void> CompletedTask() {
    co_return;
}

}  // namespace Engine
