#pragma once

#include <string>
#include <string_view>

namespace ostrane {

// The Unicode character code page 437 shows for a byte. Bytes 0x01-0x1F and 0x7F are the
// pictures the IBM PC showed for them (☺ ☻ ♥ … ⌂), as text-art files use them; 0x00 is U+0000.
char32_t cp437ToUnicode(unsigned char byte);

// Turns view text into UTF-8 for the clipboard. CR and LF stay line ends and tabs stay tabs;
// every other byte becomes its code page 437 character.
std::string cp437ToUtf8(std::string_view bytes);

} // namespace ostrane
