// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrane {

// The SAUCE record that text-art files often end with: 128 bytes starting "SAUCE00", after an
// optional comment block ("COMNT" and lines of 64 bytes) and a 0x1A, the DOS end of file, that
// stops a DOS TYPE command before them. Its text fields keep their padding; numbers are read
// little-endian as written.
struct Sauce {
    std::string title;  // 35 bytes
    std::string author; // 20 bytes
    std::string group;  // 20 bytes
    std::string date;   // CCYYMMDD
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0; // 1: character (ASCII, ANSI, ...), 5: binary text, ...
    std::uint8_t fileType = 0; // within the data type: for character, 0 ASCII, 1 ANSi, ...
    std::uint16_t tInfo1 = 0;  // for character and binary text: the width in columns
    std::uint16_t tInfo2 = 0;  // for character: the number of lines
    std::uint16_t tInfo3 = 0;
    std::uint16_t tInfo4 = 0;
    std::uint8_t flags = 0;            // TFlags
    std::string tInfoS;                // 22 bytes, zero-padded: for character, the font's name
    std::vector<std::string> comments; // the comment block's lines, 64 bytes each

    static constexpr std::uint8_t kCharacter = 1;
    // TFlags bit 0: the background colours use the blink bit (iCE colours), 16 of them.
    bool iceColors() const { return (flags & 1) != 0; }
    // The width the art was drawn for, when the record gives one (character and binary text).
    std::optional<int> columns() const;
};

// What ends a file without being part of its text.
struct Trailer {
    // Bytes at the end of the file that are the trailer; 0 when it has none.
    std::size_t size = 0;
    // The record's fields, when the trailer holds a whole one (its 128 bytes, zero bytes kept).
    std::optional<Sauce> sauce;
};

// The most bytes a trailer takes: the 0x1A, a comment block of 255 lines and the record.
inline constexpr std::size_t kMaxTrailer = 1 + 5 + 64 * 255 + 128;

// The trailer at the end of `tail`, the file's last bytes (at least kMaxTrailer of them, or the
// whole file):
// - a record: "SAUCE00" within the last 128 bytes (it runs to the end; shorter than 128 bytes
//   when a tool stripped its zero bytes, and then its fields are unknown), the "COMNT" block
//   before it (where the record's count of lines puts it, or for a stripped record the last
//   "COMNT" within a block's reach), and the 0x1A just before them when there is one;
// - then, before that or alone, a last 0x1A followed only by blanks (spaces, tabs, line
//   breaks, zero bytes): the DOS end of file, past which nothing was meant to be shown. The
//   trailer takes at most kMaxTrailer bytes, so that the file's last ones tell it.
// A 0x1A with text after it is text.
Trailer trailerOf(std::string_view tail);

} // namespace ostrane
