#include "text/Words.h"

namespace ostrane {

bool isWordByte(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
        || (byte >= 'a' && byte <= 'z') || byte == '_' || (byte >= 0x80 && byte <= 0xA5)
        || byte == 0xE1;
}

Span wordAt(std::string_view text, std::size_t offset)
{
    if (offset >= text.size() || text[offset] == '\r' || text[offset] == '\n')
        return {offset, offset};
    const auto at = static_cast<unsigned char>(text[offset]);
    const auto same = [&](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return isWordByte(at) ? isWordByte(byte) : byte == at;
    };
    std::size_t start = offset;
    while (start > 0 && same(text[start - 1]))
        --start;
    std::size_t end = offset + 1;
    while (end < text.size() && same(text[end]))
        ++end;
    return {start, end};
}

} // namespace ostrane
