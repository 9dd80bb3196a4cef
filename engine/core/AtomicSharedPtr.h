#pragma once
// A shared_ptr that threads swap atomically: std::atomic<std::shared_ptr<T>> where the standard
// library has it, else the shared_ptr atomic functions that older libraries have had since C++11
// (the browser build's libc++ 14 lacks the C++20 specialisation). Same operations either way.

#include <atomic>
#include <memory>

namespace Engine {

template <typename T>
class AtomicSharedPtr {
public:
    explicit AtomicSharedPtr(std::shared_ptr<T> value) : _value(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

#if defined(__cpp_lib_atomic_shared_ptr)
    std::shared_ptr<T> load() const {
        return _value.load();
    }
    void store(std::shared_ptr<T> value) {
        _value.store(std::move(value));
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return _value.compare_exchange_weak(expected, std::move(desired));
    }

private:
    std::atomic<std::shared_ptr<T>> _value;
#else
    std::shared_ptr<T> load() const {
        return std::atomic_load(&_value);
    }
    void store(std::shared_ptr<T> value) {
        std::atomic_store(&_value, std::move(value));
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&_value, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> _value;
#endif
};

}  // namespace Engine
