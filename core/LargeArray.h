// Storage for the big buffers of a statement file (its bytes, its decoded
// text, its cells): LargeAllocator, the allocator of the large standard
// containers, and LargeArray, a buffer of fixed capacity allocated once.
// Both take their memory from malloc in ordinary pages (why not huge pages:
// docs/decisions.md), as large as the work needs and no larger; buffers that
// grow are in LargeVector.h. Contents are left uninitialised; they are
// written before they are read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

namespace brevantor::core {

/// Allocator for large standard containers (std::vector of records).
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}

    static_assert(alignof(T) <= alignof(std::max_align_t), "malloc's alignment must do");

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = std::malloc(std::max<std::size_t>(n * sizeof(T), 1));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const { return true; }
};

/// A fixed-capacity array of T allocated once, uninitialised, with a size
/// that its writer sets.
template <class T>
class LargeArray {
public:
    LargeArray() = default;
    explicit LargeArray(std::size_t capacity)
        : units_(capacity ? LargeAllocator<T>().allocate(capacity) : nullptr, Deleter{capacity}),
          capacity_(capacity) {}

    T* data() { return units_.get(); }
    const T* data() const { return units_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void setSize(std::size_t size) { size_ = size; }  // size <= capacity
    std::basic_string_view<T> view() const { return {units_.get(), size_}; }

private:
    struct Deleter {
        std::size_t capacity = 0;
        void operator()(T* p) const {
            if (p) LargeAllocator<T>().deallocate(p, capacity);
        }
    };
    std::unique_ptr<T[], Deleter> units_{nullptr, Deleter{}};
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace brevantor::core
