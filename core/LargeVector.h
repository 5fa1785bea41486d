// A growable array of plain values for the big per-row tables (cell extents,
// grid texts and their row ends). Its memory is malloc's, grown with realloc,
// which moves a large block by remapping its pages rather than copying them
// and touching fresh ones; unlike std::vector it leaves room it grows
// into uninitialised and lets a writer claim several elements at once, so a
// million-row fill costs one capacity check per row instead of a library
// call per element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace brevantor::core {

template <class T>
    requires std::is_trivially_copyable_v<T>
class LargeVector {
public:
    LargeVector() = default;
    LargeVector(LargeVector&& other) noexcept { swap(other); }
    LargeVector& operator=(LargeVector&& other) noexcept {
        LargeVector(std::move(other)).swap(*this);
        return *this;
    }
    LargeVector(const LargeVector&) = delete;
    LargeVector& operator=(const LargeVector&) = delete;
    ~LargeVector() { release(); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n > capacity_) reallocate(n);
    }
    /// `n` more elements at the end, uninitialised, for the caller to write.
    T* extend(std::size_t n) {
        if (capacity_ - size_ < n) grow(size_ + n);
        T* at = data_ + size_;
        size_ += n;
        return at;
    }
    void push_back(const T& value) {
        if (size_ == capacity_) grow(size_ + 1);
        data_[size_++] = value;
    }
    /// Appends [first, first + n), which must not lie in this array.
    void append(const T* first, std::size_t n) {
        if (n > 0) std::memcpy(extend(n), first, n * sizeof(T));
    }
    /// Grows uninitialised or drops the tail.
    void resize(std::size_t n) {
        if (n > size_)
            extend(n - size_);
        else
            size_ = n;
    }
    void resize(std::size_t n, const T& value) {
        const std::size_t old = size_;
        resize(n);
        if (n > old) std::fill(data_ + old, data_ + n, value);
    }
    /// Removes [first, last) and moves the later elements up.
    void erase(std::size_t first, std::size_t last) {
        last = std::min(last, size_);
        if (first >= last) return;
        std::memmove(data_ + first, data_ + last, (size_ - last) * sizeof(T));
        size_ -= last - first;
    }
    void clear() { size_ = 0; }
    void shrinkToFit() {
        if (capacity_ > size_) reallocate(size_);
    }
    void swap(LargeVector& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    void grow(std::size_t needed) { reallocate(std::max({needed, capacity_ + capacity_ / 2, std::size_t(16)})); }
    void reallocate(std::size_t capacity) {
        if (capacity == 0) {
            release();
            capacity_ = 0;
            return;
        }
        if (capacity > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* fresh = std::realloc(data_, capacity * sizeof(T));  // keeps the first size_ elements
        if (!fresh) throw std::bad_alloc();
        data_ = static_cast<T*>(fresh);
        capacity_ = capacity;
    }
    void release() {
        std::free(data_);
        data_ = nullptr;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace brevantor::core
