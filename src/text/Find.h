#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrane {

// The byte a letter of view text in `page` is compared as, whatever its case: its lower-case
// form where the code page has both (ASCII; in code page 437 É é, Ä ä, Å å, Æ æ, Ç ç, Ñ ñ, Ö ö,
// Ü ü, Σ σ, Φ φ; in Windows-1252 À-Þ and their small letters, Š š, Œ œ, Ž ž, Ÿ ÿ); any other byte
// stands for itself.
unsigned char foldCase(CodePage page, unsigned char byte);

// Finding `needle` (bytes of view text in `page`) in view text, letter case ignored. Both wrap
// around the text's end; npos when it occurs nowhere, or is empty.

// The first occurrence that starts at or after `from`, else the first of the text.
std::size_t findNext(std::string_view text, std::string_view needle, std::size_t from,
                     CodePage page);
// The last occurrence that starts before `before`, else the last of the text.
std::size_t findPrevious(std::string_view text, std::string_view needle, std::size_t before,
                         CodePage page);

} // namespace ostrane
