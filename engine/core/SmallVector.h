#pragma once
// SmallVector<T, N>: a vector whose first N elements live inside it. A scene object's lists of
// components and children are short (most objects of a level have one to four components and at
// most two children), so keeping them inline saves an allocation per list when a level is built
// and a free when it goes, and a walk of the hierarchy finds the list where the object is instead
// of somewhere else on the heap. Past N the elements move to a block of the BlockPool (the heap for
// a large list), as a std::vector's would move to the heap.
//
// Iterators are pointers, and, as with std::vector, anything that grows the list or erases from it
// invalidates them. Not copyable: it holds move-only elements (unique_ptr) where it is used.

#include "engine/core/BlockPool.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Engine {

template <class T, std::size_t N>
class SmallVector {
    static_assert(N > 0, "a SmallVector keeps at least one element inline");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the heap part is a plain pool block");

public:
    SmallVector() = default;
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;
    ~SmallVector() {
        clear();
        if (!IsInline()) {
            Internal::FreeBlock(_data, _capacity * sizeof(T));
        }
    }

    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    std::size_t capacity() const { return _capacity; }

    T& operator[](std::size_t i) {
        assert(i < _size && "SmallVector index out of range");
        return _data[i];
    }
    const T& operator[](std::size_t i) const {
        assert(i < _size && "SmallVector index out of range");
        return _data[i];
    }
    T& back() {
        assert(_size > 0 && "back() of an empty SmallVector");
        return _data[_size - 1];
    }

    void reserve(std::size_t capacity) {
        if (capacity > _capacity) {
            Grow(capacity);
        }
    }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (_size < _capacity) {
            T* at = new (_data + _size) T(std::forward<Args>(args)...);
            ++_size;
            return *at;
        }
        // The new element first, while args may still name an element of the old storage.
        T* grown = static_cast<T*>(Internal::AllocateBlock(2 * _capacity * sizeof(T)));
        T* at = new (grown + _size) T(std::forward<Args>(args)...);
        MoveTo(grown, 2 * _capacity);
        ++_size;
        return *at;
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    void pop_back() {
        assert(_size > 0 && "pop_back() of an empty SmallVector");
        --_size;
        std::destroy_at(_data + _size);
    }

    // Removes the element at, keeping the order of the rest; returns the position after it.
    T* erase(T* at) {
        assert(at >= begin() && at < end() && "erase outside the SmallVector");
        for (T* p = at; p + 1 != end(); ++p) {
            *p = std::move(*(p + 1));
        }
        pop_back();
        return at;
    }

    // Removes every element for which pred holds, keeping the order of the rest; returns how many.
    // Elements are moved and destroyed in the order std::erase_if would.
    template <class Pred>
    std::size_t EraseIf(Pred pred) {
        T* out = begin();
        for (T* p = begin(); p != end(); ++p) {
            if (!pred(*p)) {
                if (out != p) {
                    *out = std::move(*p);
                }
                ++out;
            }
        }
        // The rest go front to back, as std::erase_if frees them.
        const std::size_t removed = static_cast<std::size_t>(end() - out);
        std::destroy(out, end());
        _size -= static_cast<std::uint32_t>(removed);
        return removed;
    }

    void clear() {
        while (_size > 0) {
            pop_back();
        }
    }

private:
    bool IsInline() const { return _data == reinterpret_cast<const T*>(_inline); }

    void Grow(std::size_t capacity) {
        MoveTo(static_cast<T*>(Internal::AllocateBlock(capacity * sizeof(T))), capacity);
    }

    // Moves the elements to storage of that capacity, which the list owns from then on.
    void MoveTo(T* storage, std::size_t capacity) {
        for (std::size_t i = 0; i < _size; ++i) {
            new (storage + i) T(std::move(_data[i]));
            std::destroy_at(_data + i);
        }
        if (!IsInline()) {
            Internal::FreeBlock(_data, _capacity * sizeof(T));
        }
        _data = storage;
        _capacity = static_cast<std::uint32_t>(capacity);
    }

    alignas(T) unsigned char _inline[N * sizeof(T)];
    T* _data = reinterpret_cast<T*>(_inline);
    std::uint32_t _size = 0;
    std::uint32_t _capacity = N;
};

}  // namespace Engine
