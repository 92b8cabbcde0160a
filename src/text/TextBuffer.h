#pragma once

#include <cstddef>
#include <string_view>

namespace ostrane {

// A growable byte buffer for text read from a file, on large_memory (see LargeMemory.h).
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer();

    char* data() { return bytes_; }
    const char* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {bytes_, size_}; }

    // Makes room for `capacity` bytes, keeping the contents; fails with the view's capacity
    // message when memory cannot be had, since the text then cannot be shown.
    void reserve(std::size_t capacity);
    // Sets the size, within what was reserved.
    void resize(std::size_t size) { size_ = size; }
    std::size_t capacity() const { return capacity_; }

private:
    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace ostrane
