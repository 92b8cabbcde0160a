// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/CodePage.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ostrane {

// The byte a letter of view text in `page` is compared as, whatever its case: its lower-case
// form where the code page has both (ASCII; in code page 437 É é, Ä ä, Å å, Æ æ, Ç ç, Ñ ñ, Ö ö,
// Ü ü, Σ σ, Φ φ; in Windows-1252 À-Þ and their small letters, Š š, Œ œ, Ž ž, Ÿ ÿ); any other byte
// stands for itself.
unsigned char foldCase(CodePage page, unsigned char byte);

// Finding `needle` (bytes of view text in `page`) in view text, letter case ignored. Both wrap
// around the text's end; npos when it occurs nowhere, or is empty. Each byte of the text is
// compared a bounded number of times, whatever the needle.

// The first occurrence that starts at or after `from`, else the first of the text.
std::size_t findNext(std::string_view text, std::string_view needle, std::size_t from,
                     CodePage page);
// The last occurrence that starts before `before`, else the last of the text.
std::size_t findPrevious(std::string_view text, std::string_view needle, std::size_t before,
                         CodePage page);

class FoldedNeedle;

// findNext (forward) or findPrevious from `from`, done a block of the text at a time, so that a
// window can go on with its work between blocks of a long search. `text` must outlive it.
class TextSearch {
public:
    TextSearch(std::string_view text, std::string_view needle, std::size_t from, bool forward,
               CodePage page);
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;
    ~TextSearch();

    // Searches where `bytes` more occurrences could start (at least one); true once the search
    // is over.
    bool step(std::size_t bytes);
    // Once over: where the needle starts, npos when it is nowhere.
    std::size_t found() const { return found_; }

private:
    using Ranges = std::array<std::pair<std::size_t, std::size_t>, 2>;

    std::string_view text_;
    std::unique_ptr<const FoldedNeedle> needle_;
    bool forward_;
    // Where occurrences may still start, [first, second) of each, searched in this order
    // (forward: from the front of each; backward: from the back).
    Ranges ranges_{};
    std::size_t range_ = 0;
    std::size_t found_ = std::string_view::npos;
};

} // namespace ostrane
