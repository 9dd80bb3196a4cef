#pragma once
// LoadHandle<R>: the asset system's record of one load. Copies share one load.
//
//   Engine::AssetHandle<StaticDataScenes> h = assets.Load<StaticDataScenes>("Scenes");
//   h.OnCompleted([](const auto& done) { if (done.Succeeded()) use(done.Result()); });
//   std::shared_ptr<const StaticDataScenes> scenes = co_await h;   // inside an Engine::Task
//   h.Release();
//
// - A load always finishes in a later frame, in the frame's main-thread phase: first the
//   OnCompleted callbacks (in the order they were added), then the tasks awaiting it resume.
// - A failed load still runs its callbacks; awaiting it raises AssetLoadError naming what was
//   asked for and the cause.
// - Release() lets go of the result; the asset is freed once nothing else holds it. Releasing a
//   load that has not finished makes it finish as failed.

#include "engine/assets/AssetLoadError.h"
#include "engine/core/Cancelled.h"
#include "engine/core/Log.h"

#include <cassert>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

enum class AssetStatus { Loading, Succeeded, Failed };

template <class R>
class LoadHandle;

namespace Internal {

template <class R>
struct LoadState {
    std::string What;  // the load as the caller named it, for messages
    AssetStatus Status = AssetStatus::Loading;
    std::optional<R> Value;
    std::string Cause;
    std::type_index Type = typeid(void);  // what the loaded asset really is (for AssetHandle<void>)
    bool Released = false;
    bool Abandoned = false;  // ended by the asset system going away, not by a fault
    std::vector<std::function<void(const LoadHandle<R>&)>> Callbacks;
    std::vector<std::coroutine_handle<>> Waiting;
};

}  // namespace Internal

template <class R>
class LoadHandle {
public:
    using State = Internal::LoadState<R>;

    LoadHandle() = default;  // an empty handle: IsValid() is false
    explicit LoadHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    AssetStatus Status() const { return _state ? _state->Status : AssetStatus::Failed; }
    bool IsDone() const { return Status() != AssetStatus::Loading; }
    bool Succeeded() const { return Status() == AssetStatus::Succeeded; }
    bool Failed() const { return Status() == AssetStatus::Failed; }

    // The result of a load that succeeded and was not released; an empty R otherwise.
    const R& Result() const {
        static const R Empty{};
        return _state && _state->Value ? *_state->Value : Empty;
    }
    // The class of the loaded asset, also for an untyped AssetHandle<void>; void until it succeeded.
    std::type_index ResultType() const { return _state && _state->Value ? _state->Type : typeid(void); }
    // Why a failed load failed; empty otherwise.
    const std::string& Cause() const {
        static const std::string None;
        return _state ? _state->Cause : None;
    }
    // "cannot load '<address>': <cause>" for a failed load; empty otherwise.
    std::string Error() const {
        return Failed() && _state ? AssetLoadError(_state->What, _state->Cause).what() : "";
    }

    // Runs callback with the finished handle. Added to a finished load, it runs at once.
    void OnCompleted(std::function<void(const LoadHandle&)> callback) const {
        assert(_state && "OnCompleted on an empty or released handle");
        if (!_state) {
            return;
        }
        if (_state->Status != AssetStatus::Loading) {
            callback(*this);
            return;
        }
        _state->Callbacks.push_back(std::move(callback));
    }

    // Lets go of the result. This copy becomes empty; other copies read an empty result.
    void Release() {
        if (!_state) {
            return;
        }
        _state->Released = true;
        _state->Value.reset();
        _state.reset();
    }

    struct Awaiter {
        std::shared_ptr<State> S;
        bool await_ready() const noexcept { return !S || S->Status != AssetStatus::Loading; }
        void await_suspend(std::coroutine_handle<> h) { S->Waiting.push_back(h); }
        R await_resume() const {
            if (!S) {
                throw AssetLoadError("an empty handle", "the handle was released or never started a load");
            }
            if (S->Abandoned) {
                throw Cancelled("the load of " + S->What + " was ended: " + S->Cause);
            }
            if (S->Status == AssetStatus::Failed) {
                throw AssetLoadError(S->What, S->Cause);
            }
            return S->Value ? *S->Value : R{};
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{_state}; }

    // Ends the load (main thread only): the callbacks, then the awaiting tasks. Used by the asset
    // system; a released load finishes as failed and drops its value.
    static void Finish(const std::shared_ptr<State>& state, std::optional<R> value, std::string cause) {
        assert(state->Status == AssetStatus::Loading && "a load finished twice");
        if (state->Released) {
            value.reset();
            cause = "the load was released before it finished";
        }
        state->Status = value ? AssetStatus::Succeeded : AssetStatus::Failed;
        state->Value = std::move(value);
        state->Cause = std::move(cause);
        const LoadHandle handle(state);
        auto callbacks = std::move(state->Callbacks);
        state->Callbacks.clear();
        for (auto& callback : callbacks) {
            // One broken callback must not keep the others, or the awaiting tasks, from running.
            try {
                callback(handle);
            } catch (const std::exception& e) {
                Log::Error("Exception in a completion callback of the load of {}: {}", state->What, e.what());
            }
        }
        auto waiting = std::move(state->Waiting);
        state->Waiting.clear();
        for (std::coroutine_handle<> h : waiting) {
            h.resume();
        }
    }

    // Ends a load that can never finish because its asset system is going away: it fails, no
    // callback runs (their owners may be gone already), and the awaiting tasks resume and see the
    // error, so that no coroutine is left suspended for ever.
    static void Abandon(const std::shared_ptr<State>& state, std::string cause) {
        if (state->Status != AssetStatus::Loading) {
            return;
        }
        state->Status = AssetStatus::Failed;
        state->Abandoned = true;
        state->Value.reset();
        state->Cause = std::move(cause);
        state->Callbacks.clear();
        auto waiting = std::move(state->Waiting);
        state->Waiting.clear();
        for (std::coroutine_handle<> h : waiting) {
            h.resume();
        }
    }

private:
    std::shared_ptr<State> _state;
};

template <class T>
using AssetHandle = LoadHandle<std::shared_ptr<const T>>;
template <class T>
using AssetListHandle = LoadHandle<std::vector<std::shared_ptr<const T>>>;

}  // namespace Engine
