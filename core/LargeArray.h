// Storage for the big buffers of a statement file (its bytes, its decoded
// text, its cells). A million-line file means hundreds of megabytes touched
// once; in 4 KB pages the page faults alone cost more than reading. Blocks of
// a huge page (2 MB) and more, such as the row ends of a million-row grid
// column, are therefore 2 MB-aligned, rounded up to whole huge pages and
// offered to the kernel for transparent huge pages (a hint: without them
// nothing changes but speed).
// Contents are left uninitialised; they are written before they are read.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <sys/mman.h>

namespace brevantor::core {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
inline constexpr std::size_t kHugeThreshold = kHugePage;

/// Allocator for large standard containers (std::vector of cells).
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugeThreshold) return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < kHugeThreshold)
            ::operator delete(p);
        else
            std::free(p);
    }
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
