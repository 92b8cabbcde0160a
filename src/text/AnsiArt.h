// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace ostrane {

// What a file's escape sequences of DOS ANSI art (ESC [ ... with a final letter, up to the
// end-of-file byte 0x1A) ask of it.
enum class AnsiUse {
    None,    // none: plain text, shown as it is
    Colours, // colours or erases only: the file's own lines, in colour
    Moves,   // cursor moves too: a screen, where lines end at its width
};

AnsiUse ansiUse(std::string_view bytes);

// The width an art file's lines wrap at: its SAUCE record's (`sauceWidth`, 0 for none), else
// 80 columns where it moves the cursor; 0 (no wrap) for a file that only colours its lines.
std::size_t artWidth(AnsiUse use, std::size_t sauceWidth);

// The picture that the ANSI.SYS escape sequences of `bytes` draw, up to the byte 0x1A: code
// page 437 bytes with their colours, one line of text a row of the picture, without the blank
// cells of the default background at the rows' ends. `width`: the columns after which the
// cursor wraps to the next row (0: never); `iceColours`: blink asks for a bright background, as
// the file's SAUCE record may say. Fails with the capacity message when the text would pass
// `capacity` (at most Document::kMaxCapacity).
Document readAnsiArt(std::string_view bytes, std::size_t width, bool iceColours,
                     std::size_t capacity);

// The picture of `bytes` when they are ANSI art (ansiUse), at the width artWidth gives; nothing
// for plain text. `sauceWidth` and `iceColours` are what the file's SAUCE record says (0 and
// false without one).
std::optional<Document> readIfAnsiArt(std::string_view bytes, std::size_t sauceWidth,
                                      bool iceColours, std::size_t capacity);

} // namespace ostrane
