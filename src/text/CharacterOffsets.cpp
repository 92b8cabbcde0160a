// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/CharacterOffsets.h"

#include <algorithm>

namespace ostrane {

std::size_t characterCount(const Document& document)
{
    return document.text().size() - (document.lineCount() - 1);
}

std::size_t characterOffset(const Document& document, std::size_t byte)
{
    byte = std::min(byte, document.text().size());
    const std::size_t line = document.lineOf(byte);
    // Line `line` starts at character lineStart - line: each break before it is one character.
    const std::size_t end = document.lineStart(line) + document.line(line).size();
    return std::min(byte, end) - line;
}

std::size_t byteOffset(const Document& document, std::size_t character)
{
    // The last line whose first character is at or before `character`.
    std::size_t low = 0, high = document.lineCount();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (document.lineStart(middle) - middle <= character)
            low = middle;
        else
            high = middle;
    }
    return std::min(character + low, document.text().size());
}

std::size_t writeCharacters(const Document& document, std::size_t from, std::size_t to,
                            char16_t* out)
{
    const std::string_view text = document.text();
    const CodePage page = document.codePage();
    char16_t* const start = out;
    for (std::size_t i = from; i < to; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // View text holds a CR only before the LF of a break, and a tab only as a tab.
        if (byte == '\r')
            continue;
        *out++ = byte == '\n' || byte == '\t' ? char16_t(byte)
                                              : static_cast<char16_t>(unicodeOf(page, byte));
    }
    return static_cast<std::size_t>(out - start);
}

} // namespace ostrane
