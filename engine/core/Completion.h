#pragma once
// Engine::Completion<T>: the awaitable end of a callback-style operation (an asset load, a test's
// stand-in for one). Copies share one state. Set it once, on the main thread; every coroutine
// awaiting it resumes inside that call, in the order it started waiting.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Engine {

template <class T>
class Completion {
    struct State {
        std::optional<T> Value;
        std::exception_ptr Error;
        bool Done = false;
        std::vector<std::coroutine_handle<>> Waiting;
    };

public:
    Completion() : _state(std::make_shared<State>()) {}

    bool IsDone() const { return _state->Done; }
    bool HasError() const { return _state->Error != nullptr; }

    void SetResult(T value) {
        if (_state->Done) {
            throw std::logic_error("Completion set twice");
        }
        _state->Value.emplace(std::move(value));
        Finish();
    }
    void SetError(std::exception_ptr error) {
        if (_state->Done) {
            throw std::logic_error("Completion set twice");
        }
        _state->Error = std::move(error);
        Finish();
    }

    // The value of a finished completion; rethrows its error.
    const T& Result() const {
        if (_state->Error) {
            std::rethrow_exception(_state->Error);
        }
        return *_state->Value;
    }

    struct Awaiter {
        std::shared_ptr<State> S;
        bool await_ready() const noexcept { return S->Done; }
        void await_suspend(std::coroutine_handle<> h) { S->Waiting.push_back(h); }
        T await_resume() const {
            if (S->Error) {
                std::rethrow_exception(S->Error);
            }
            return *S->Value;
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{_state}; }

private:
    void Finish() {
        _state->Done = true;
        // Keep the state alive while resuming: a resumed coroutine may drop the last copy.
        std::shared_ptr<State> keep = _state;
        std::vector<std::coroutine_handle<>> waiting = std::move(keep->Waiting);
        keep->Waiting.clear();
        for (std::coroutine_handle<> h : waiting) {
            h.resume();
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace Engine
