// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Find.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ostrane {
namespace {

using namespace std::literals;

// The answer for a needle that does not occur, from findNext, findPrevious and TextSearch::found()
// alike.
constexpr std::size_t npos = std::string_view::npos;
constexpr CodePage dos = CodePage::Cp437, windows = CodePage::Windows1252;

TEST(Find, FindsForwardAndBackwardWrappingAround)
{
    // "two" occurs at 4, 15 and 20, whatever its case, and the text is 23 bytes long.
    const std::string_view text = "one Two\r\nthree two\r\nTWO";
    const struct {
        const char* name;
        std::string_view needle;
        // May lie past the end: 1000 gives the same answers as text.size().
        std::size_t from;
        // The first occurrence that starts at or after `from`, else the first of the text: from 5
        // it is 15, from 21 it wraps to 4.
        std::size_t next;
        // The last occurrence that starts strictly before `from`, else the last of the text. From
        // 4 the one at 4 does not count, so the search wraps to 20; this is what lets a repeated
        // backward search move on.
        std::size_t previous;
    } cases[] = {
        {"from the start", "two", 0, 4, 20},
        {"at an occurrence", "two", 4, 4, 20},
        {"past one", "two", 5, 15, 4},
        {"past the last wraps", "two", 21, 4, 20},
        {"from the end", "two", text.size(), 4, 20},
        {"from past the end", "two", 1000, 4, 20},
        {"the whole text", text, 0, 0, 0},
        {"the last byte", "o", 22, 22, 17},
        {"across a line break", "e\r\nt", 0, npos, npos},
        {"not there", "four", 0, npos, npos},
        {"longer than the text", "one Two three two two!", 0, npos, npos},
        {"empty", "", 0, npos, npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findNext(text, c.needle, c.from, dos), c.next) << c.name;
        EXPECT_EQ(findPrevious(text, c.needle, c.from, dos), c.previous) << c.name;
    }
}

TEST(Find, IgnoresLetterCaseAccentedLettersIncluded)
{
    // The page decides which bytes are a pair: 0x82 and 0x90 match each other in code page 437 but
    // not in Windows-1252. The row with a zero byte needs the sv suffix, since a view made from a
    // plain literal would end at that byte.
    const struct {
        const char* name;
        CodePage page;
        std::string_view text;
        std::string_view needle;
        std::size_t found;
    } cases[] = {
        {"ASCII", dos, "xx HeLLo", "hEllO", 3},
        {"é finds É", dos, "ETE \x90T\x90", "\x82t\x82", 4},
        {"É finds é", dos, "\x82t\x82", "\x90T\x90", 0},
        {"ä ö ü ñ ç å æ", dos, "\x8E\x99\x9A\xA5\x80\x8F\x92", "\x84\x94\x81\xA4\x87\x86\x91", 0},
        {"Σ σ, Φ φ", dos, "\xE5\xED", "\xE4\xE8", 0},
        {"first letter in the other case", dos,
         "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\x90", "\x82", 57},
        {"accent is not a different letter's case", dos, "e", "\x82", npos},
        {"shades have no case", dos, "\xB0\xB1", "\xB1", 1},
        {"@ and ` are not letters", dos, "@", "`", npos},
        {"’ of code page 437 text", dos, "you'll you\0ll"sv, "YOU\0LL"sv, 7},
        {"Windows: é finds É", windows, "ETE \xC9T\xC9", "\xE9t\xE9", 4},
        {"Windows: À-Þ and their small letters", windows, "\xC0\xC7\xD0\xD1\xD6\xD8\xDE",
         "\xE0\xE7\xF0\xF1\xF6\xF8\xFE", 0},
        {"Windows: Š Œ Ž Ÿ", windows, "\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", 0},
        {"Windows: × is not ÷", windows, "\xD7", "\xF7", npos},
        {"Windows: ß has no capital", windows, "ss", "\xDF", npos},
        {"Windows: code page 437's pairs are not letters", windows, "\x90", "\x82", npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findNext(c.text, c.needle, 0, c.page), c.found) << c.name;
}

TEST(Find, AgreesWithAPlainSearchOnRandomText)
{
    // Few distinct bytes, so that candidates crowd and fall on and around 16-byte blocks: each
    // code page's É and é among them.
    const char alphabet[] = {'a', 'A', 'b', '\x82', '\x90', '\xC9', '\xE9', '\r', '\n'};
    // A fixed seed gives the same rounds on each run, so the round number in a failure message is
    // enough to find the case again.
    std::mt19937 random(3);
    for (int round = 0; round < 4000; ++round) {
        const CodePage page = round % 3 ? dos : windows;
        // The reference the real searches are held to: it folds and compares one byte at a time.
        // The caller must keep at + needle.size() within the text, as nothing is checked here. The
        // casts matter because bytes from 0x80 up are negative where char is signed.
        const auto plainEqual = [&](std::string_view text, std::size_t at,
                                    std::string_view needle) {
            for (std::size_t i = 0; i < needle.size(); ++i)
                if (foldCase(page, static_cast<unsigned char>(text[at + i]))
                    != foldCase(page, static_cast<unsigned char>(needle[i])))
                    return false;
            return true;
        };
        // Two or three letters make repetitive needles and texts, where a search that skips
        // too far or compares too little goes wrong.
        const std::size_t letters = 2 + round % (sizeof alphabet - 1);
        // From 0 to 199 bytes, so some texts are empty or shorter than the needle.
        std::string text(random() % 200, ' ');
        for (char& ch : text)
            ch = alphabet[random() % letters];
        // Up to 4 bytes in odd rounds, which often occur, and up to 12 in even ones, which more
        // often do not. Never empty.
        std::string needle(1 + random() % (round % 2 ? 4 : 12), ' ');
        for (char& ch : needle)
            ch = alphabet[random() % letters];
        // The + 1 lets the search also start at the very end of the text.
        const std::size_t from = random() % (text.size() + 1);
        std::vector<std::size_t> all;
        // Written as a sum because text.size() - needle.size() would wrap round to a huge number
        // when the needle is the longer one. Overlapping occurrences are all kept, in ascending
        // order.
        for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
            if (plainEqual(text, at, needle))
                all.push_back(at);
        std::size_t next = npos;
        std::size_t previous = npos;
        // With occurrences at 2 and 9 and `from` 9, next stays at 9 and previous ends at 2. With
        // `from` 1 no occurrence lies before it, so previous is still npos here and wraps to 9
        // below.
        for (const std::size_t at : all) {
            if (next == npos && at >= from)
                next = at;
            if (at < from)
                previous = at;
        }
        if (!all.empty() && next == npos)
            next = all.front();
        if (!all.empty() && previous == npos)
            previous = all.back();
        ASSERT_EQ(findNext(text, needle, from, page), next) << "round " << round;
        ASSERT_EQ(findPrevious(text, needle, from, page), previous) << "round " << round;
        // The same a few bytes at a time, as a window searches a long text.
        for (const bool forward : {true, false}) {
            TextSearch search(text, needle, from, forward, page);
            // From 1 to 20 bytes, so a block can be shorter than the needle and a match can
            // straddle several.
            const std::size_t block = 1 + random() % 20;
            // step() returns true once the search has ended, found or not; only then is found()
            // read.
            while (!search.step(block)) {}
            ASSERT_EQ(search.found(), forward ? next : previous)
                << "round " << round << ", blocks of " << block;
        }
    }
}

// Texts and needles where comparing the needle at every place costs its length each time.
TEST(Find, FindsInRepetitiveTextAcrossBlocks)
{
    const std::string as(100'000, 'a');
    const struct {
        const char* name;
        std::string text;
        std::string needle;
        // Each needle occurs at most once, so one offset serves both directions. In the periodic
        // word the only "b" is at 50,001 and is the needle's third byte, hence 49,999.
        std::size_t found;
    } cases[] = {
        {"a run, a word that ends otherwise", as, std::string(1000, 'a') + "b", npos},
        {"a run, a word that starts otherwise", as, "b" + std::string(1000, 'a'), npos},
        {"the word at the end", as + "B", std::string(999, 'A') + "b", as.size() - 999},
        {"periodic word", std::string(50'000, 'a') + "ab" + std::string(50'000, 'a'), "aabaa",
         49'999},
        {"periodic text",
         [] {
             // 80,000 bytes of "abab", then "abac": the only "c" is at 80,003 and is the sixth
             // byte of "ababac", hence 79,998.
             std::string text;
             for (int i = 0; i < 20'000; ++i)
                 text += "abab";
             return text + "abac";
         }(),
         "ababac", 79'998},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findNext(c.text, c.needle, 0, dos), c.found);
        // Nothing starts before 0, so this answer comes from wrapping to the end.
        EXPECT_EQ(findPrevious(c.text, c.needle, 0, dos), c.found);
        for (const bool forward : {true, false}) {
            // Starts at the end that lets each direction cross the text without having to wrap
            // first.
            TextSearch search(c.text, c.needle, forward ? 0 : c.text.size(), forward, dos);
            while (!search.step(4096)) {}
            EXPECT_EQ(search.found(), c.found);
        }
    }
}

TEST(Find, FindsAWordAtTheEndOf100MiB)
{
    std::string text(std::size_t{100} << 20, '\xDB');
    // The size is a multiple of 80 and the 12 bytes put in replace 12, so the text keeps its
    // length and the last row still ends in 0xDB bytes.
    for (std::size_t at = 0; at < text.size(); at += 80)
        text.replace(at, 12, "\r\ngreetings ");
    const std::string_view word = "Ostrane\x82";
    // With no match the whole text is gone through, which also shows that the later hit is the
    // word put in below.
    EXPECT_EQ(findNext(text, word, 0, dos), npos);
    // Both words have 8 bytes, so the length stays the same and two bytes remain after the match.
    // Capitals and 0x90 for 0x82 make the search fold case here too.
    text.replace(text.size() - 10, word.size(), "OSTRANE\x90");
    EXPECT_EQ(findNext(text, word, 0, dos), text.size() - 10);
    EXPECT_EQ(findPrevious(text, word, 0, dos), text.size() - 10);
}

} // namespace
} // namespace ostrane
