#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace ostrane {

// A growable byte buffer on malloc/realloc: large blocks then grow with mremap, in place, so
// the text never exists twice while it is read or its line breaks are widened.
class TextBuffer {
public:
    TextBuffer() = default;

    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {bytes_.get(), size_}; }

    // Makes room for `capacity` bytes; fails with the view's capacity message when memory
    // cannot be had, since the text then cannot be shown.
    void reserve(std::size_t capacity);
    // Sets the size, within what was reserved.
    void resize(std::size_t size) { size_ = size; }
    std::size_t capacity() const { return capacity_; }

private:
    struct Free {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Free> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace ostrane
