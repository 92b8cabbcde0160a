// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// libFuzzer target for finding: any text and word give, in either code page, forward and
// backward, from any place and a block of any size at a time, what comparing the word at every
// place gives (README: Fuzzing).
#include "text/Find.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool occursAt(std::string_view text, std::size_t at, std::string_view word, ostrane::CodePage page)
{
    for (std::size_t i = 0; i < word.size(); ++i)
        if (ostrane::foldCase(page, static_cast<unsigned char>(text[at + i]))
            != ostrane::foldCase(page, static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

} // namespace

// The input: the word's length and the code page, where to start, the block size, then the word
// and the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t length = data[0] % 64;
    const auto page = data[0] & 64 ? ostrane::CodePage::Windows1252 : ostrane::CodePage::Cp437;
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    if (rest.size() < length)
        return 0;
    const std::string_view word = rest.substr(0, length);
    const std::string_view text = rest.substr(length);
    const std::size_t from = data[1] % (text.size() + 1);
    const std::size_t block = 1 + data[2];

    constexpr std::size_t npos = std::string_view::npos;
    std::size_t first = npos, last = npos, next = npos, previous = npos;
    for (std::size_t at = 0; !word.empty() && at + word.size() <= text.size(); ++at) {
        if (!occursAt(text, at, word, page))
            continue;
        if (first == npos)
            first = at;
        last = at;
        if (next == npos && at >= from)
            next = at;
        if (at < from)
            previous = at;
    }
    next = next != npos ? next : first;
    previous = previous != npos ? previous : last;

    check(ostrane::findNext(text, word, from, page) == next);
    check(ostrane::findPrevious(text, word, from, page) == previous);
    for (const bool forward : {true, false}) {
        ostrane::TextSearch search(text, word, from, forward, page);
        while (!search.step(block)) {}
        check(search.found() == (forward ? next : previous));
    }
    return 0;
}
