/*
 * Owns a single block from large_memory, null until the first reserve, and keeps in capacity_ the
 * size last asked for, which grow and release need to tell mapped memory from malloc's.
 */
#include "text/TextBuffer.h"

#include "text/LargeMemory.h"

#include <utility>

namespace ostrane {

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept
{
    if (this != &other) {
        if (bytes_)
            large_memory::release(bytes_, capacity_);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

TextBuffer::~TextBuffer()
{
    if (bytes_)
        large_memory::release(bytes_, capacity_);
}

void TextBuffer::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    // If this throws, the members still describe the old block. Only the first size_ bytes are
    // sure to survive, so bytes written past them need a resize beforehand.
    bytes_ = static_cast<char*>(bytes_ ? large_memory::grow(bytes_, capacity_, size_, capacity)
                                       : large_memory::allocate(capacity));
    capacity_ = capacity;
}

} // namespace ostrane
