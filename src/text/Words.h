#pragma once

#include <cstddef>
#include <string_view>

namespace ostrane {

// Letters and digits of code page 437: ASCII ones, '_', the accented letters 0x80–0xA5 and ß.
bool isWordByte(unsigned char byte);

struct Span {
    std::size_t start;
    std::size_t end;
};

// What a double click at byte `offset` of view text selects: the word around it, or the run of
// the same byte when it is not a word byte (a stretch of ═ or ░ in a picture). Empty at a line
// break or past the end.
Span wordAt(std::string_view text, std::size_t offset);

} // namespace ostrane
