// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/LargeMemory.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace ostrane {

// A growable array of plain values on large_memory. Growing a mapped block remaps its pages,
// so the values already in it are never copied, however large it gets.
template <class T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    LargeArray() = default;
    LargeArray(LargeArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    LargeArray& operator=(LargeArray&& other) noexcept
    {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    ~LargeArray() { release(); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }

    // Makes room for `capacity` values in all, keeping those there; std::bad_alloc when the
    // memory cannot be had.
    void reserve(std::size_t capacity)
    {
        if (capacity <= capacity_)
            return;
        void* block = data_
            ? large_memory::grow(data_, bytes(capacity_), bytes(size_), bytes(capacity))
            : large_memory::allocate(bytes(capacity));
        data_ = static_cast<T*>(block);
        capacity_ = capacity;
    }
    // Gives back the room past the values there.
    void shrinkToFit()
    {
        if (data_ && size_ < capacity_) {
            data_ = static_cast<T*>(large_memory::shrink(data_, bytes(capacity_), bytes(size_)));
            capacity_ = size_;
        }
    }
    void push_back(T value)
    {
        if (size_ == capacity_)
            reserve(capacity_ < 16 ? 16 : capacity_ * 2);
        data_[size_++] = value;
    }
    // Makes the first `size` values the array's, those past the old size being the ones
    // written into the room after it (size <= capacity()).
    void setSize(std::size_t size) { size_ = size; }
    void append(const T* values, std::size_t count)
    {
        if (count == 0)
            return;
        if (count > capacity_ - size_)
            reserve(size_ + count > capacity_ * 2 ? size_ + count : capacity_ * 2);
        std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }

private:
    static std::size_t bytes(std::size_t count) { return count * sizeof(T); }
    void release()
    {
        if (data_)
            large_memory::release(data_, bytes(capacity_));
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace ostrane
