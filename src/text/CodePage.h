#pragma once

#include <cstdint>

namespace ostrane {

// Which characters a document's bytes stand for. Code page 437 is what DOS showed and what
// nearly every file is; Windows-1252 is for text typed on Windows, whose punctuation and
// letters code page 437 lacks (’ “ ” – — … € Š œ À Ý …).
enum class CodePage : std::uint8_t { Cp437, Windows1252 };

// The character a byte of view text stands for. Bytes 0x01-0x1F and 0x7F are code page 437's
// pictures in both (a view shows them so, whatever the file's origin); so are the five bytes
// Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D), which no file read as Windows-1252
// holds. View text holds no zero byte of a file (a zero byte is shown as a blank, a space), so
// in code page 437 text the byte 0x00 is free to stand for ’, which the code page lacks and
// Windows text typed into DOS files needs.
char32_t unicodeOf(CodePage page, unsigned char byte);
// The byte of view text that stands for `c`, or -1 when none does.
int byteOf(CodePage page, char32_t c);

} // namespace ostrane
