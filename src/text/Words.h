// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <string_view>

namespace ostrane {

// Letters and digits of view text in `page`: ASCII ones and '_'; in code page 437 the accented
// letters 0x80-0xA5 and ß, in Windows-1252 its letters (isHighLetter).
bool isWordByte(CodePage page, unsigned char byte);

struct Span {
    std::size_t start;
    std::size_t end;
};

// What a double click at byte `offset` of view text in `page` selects: the word around it, ’
// between two of its letters included (You’ll), or the run of the same byte when it is not a
// word byte (a stretch of ═ or ░ in a picture). Empty at a line break or past the end.
Span wordAt(std::string_view text, std::size_t offset, CodePage page);

} // namespace ostrane
