#include "text/TextBuffer.h"

#include "text/Failure.h"

#include <cstdlib>

namespace ostrane {

void TextBuffer::Free::operator()(char* p) const
{
    std::free(p);
}

void TextBuffer::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    void* grown = std::realloc(bytes_.get(), capacity);
    if (!grown)
        throw overCapacity();
    static_cast<void>(bytes_.release());
    bytes_.reset(static_cast<char*>(grown));
    capacity_ = capacity;
}

} // namespace ostrane
