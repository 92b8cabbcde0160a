#pragma once

#include <cstddef>
#include <string_view>

namespace ostrane {

// The Unicode character code page 437 shows for a byte. Bytes 0x01-0x1F and 0x7F are the
// pictures the IBM PC showed for them (☺ ☻ ♥ … ⌂), as text-art files use them; 0x00 is U+0000.
char32_t cp437ToUnicode(unsigned char byte);
// The byte code page 437 shows `c` with (a picture for 0x01-0x1F and 0x7F), 0 when it has none.
unsigned char cp437ByteOf(char32_t c);

// View text as Unicode for the clipboard, with the line ends of Linux programs: every CR is left
// out, so the view text's CR LF breaks become LF; tabs stay tabs, and every other byte becomes
// its code page 437 character. Each conversion writes its result at its exact size, which the
// caller allocates once.

// The bytes of `bytes` in UTF-8.
std::size_t utf8Size(std::string_view bytes);
// Writes utf8Size(bytes) bytes at `out`.
void cp437ToUtf8(std::string_view bytes, char* out);
// The UTF-16 code units of `bytes`: one for each byte but CR, since every character of the code
// page is one.
std::size_t utf16Size(std::string_view bytes);
// Writes utf16Size(bytes) UTF-16 code units at `out`.
void cp437ToUtf16(std::string_view bytes, char16_t* out);

} // namespace ostrane
