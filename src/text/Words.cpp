// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Words.h"

namespace ostrane {

bool isWordByte(CodePage page, unsigned char byte)
{
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
        || byte == '_')
        return true;
    if (page == CodePage::Cp437)
        return (byte >= 0x80 && byte <= 0xA5) || byte == 0xE1;
    return isHighLetter(page, byte);
}

Span wordAt(std::string_view text, std::size_t offset, CodePage page)
{
    // The size test comes first, so `text[offset]` is never read past the end, and an empty text
    // gives an empty span.
    if (offset >= text.size() || text[offset] == '\r' || text[offset] == '\n')
        return {offset, offset};
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto apostrophe = static_cast<unsigned char>(byteOf(page, U'\u2019'));
    const auto inWord = [&](std::size_t i) {
        if (isWordByte(page, byteAt(i)))
            return true;
        // The neighbours are tested with isWordByte, not inWord, so two apostrophes in a row join
        // nothing; one at either end of the text is no part of a word.
        return byteAt(i) == apostrophe && i > 0 && i + 1 < text.size()
            && isWordByte(page, byteAt(i - 1)) && isWordByte(page, byteAt(i + 1));
    };
    const auto at = byteAt(offset);
    const bool word = inWord(offset);
    // The byte at `offset` fixes the rule for both scans: in "a == b", offset 3 is no word byte,
    // so the run of '=' gives {2, 4}, `end` being one past the last byte.
    const auto same = [&](std::size_t i) { return word ? inWord(i) : byteAt(i) == at; };
    std::size_t start = offset;
    while (start > 0 && same(start - 1))
        --start;
    std::size_t end = offset + 1;
    while (end < text.size() && same(end))
        ++end;
    return {start, end};
}

} // namespace ostrane
