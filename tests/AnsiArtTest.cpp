// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/AnsiArt.h"

#include "text/ArtColours.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace ostrane {
namespace {

// A colour as the tables below write it: 0-9 a-f for DOS's 16, t T b for the scheme's text,
// bright text and background.
char colourName(std::uint8_t colour)
{
    if (colour < 16)
        return "0123456789abcdef"[colour];
    return colour == kSchemeText ? 't' : colour == kSchemeBrightText ? 'T' : 'b';
}

// Each line of the picture: its bytes, then its cells' colours as runs of foreground and
// background: "ab tb*2" is two cells in the default colours.
std::vector<std::string> picture(const Document& doc)
{
    std::vector<std::string> lines;
    for (std::size_t line = 0; line < doc.lineCount(); ++line) {
        const std::string_view bytes = doc.line(line);
        std::string out(bytes);
        const CellColours* colours = doc.colours() + doc.lineStart(line);
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t run = i + 1;
            while (run < bytes.size() && colours[run] == colours[i])
                ++run;
            out += ' ';
            out += colourName(foregroundOf(colours[i]));
            out += colourName(backgroundOf(colours[i]));
            out += '*' + std::to_string(run - i);
            i = run;
        }
        lines.push_back(out);
    }
    return lines;
}

std::vector<std::string> art(std::string_view bytes, std::size_t width = 80, bool ice = false)
{
    return picture(readAnsiArt(bytes, width, ice, Document::kMaxCapacity));
}

using Lines = std::vector<std::string>;

// The bytes followed by enough line feeds that the reader takes its quick way through those
// before them (it stops short of a file's last 32 to 95 bytes); line feeds past the last row add
// no line.
std::string readAhead(std::string_view bytes)
{
    return std::string(bytes) + std::string(128, '\n');
}

TEST(AnsiArt, CarriesOutEachSequence)
{
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"plain text in the default colours", "ab", {"ab tb*2"}},
        {"foreground 30-37", "\x1b[31mr\x1b[37mw", {"rw 1b*1 7b*1"}},
        {"background 40-47", "\x1b[44mx", {"x t4*1"}},
        {"both in one sequence", "\x1b[32;41mx", {"x 21*1"}},
        {"bold brightens the foreground", "\x1b[1;34mx\x1b[1mx", {"xx cb*2"}},
        {"bold over the default colour", "\x1b[1mx", {"x Tb*1"}},
        {"bold set after the colour", "\x1b[33m\x1b[1mx", {"x bb*1"}},
        {"22 ends bold", "\x1b[1;31m\x1b[22mx", {"x 1b*1"}},
        {"0 resets everything", "\x1b[1;5;7;31;42m\x1b[0mx", {"x tb*1"}},
        {"empty parameters reset", "\x1b[31m\x1b[mx", {"x tb*1"}},
        {"39 and 49 give the defaults back", "\x1b[31;42m\x1b[39;49mx", {"x tb*1"}},
        {"blink alone changes nothing", "\x1b[5;44mx", {"x t4*1"}},
        {"25 ends blink", "\x1b[5m\x1b[25mx", {"x tb*1"}},
        {"reverse swaps", "\x1b[7;31;44mx", {"x 41*1"}},
        {"reverse of the defaults", "\x1b[7mx", {"x 07*1"}},
        {"bold stays on the foreground when reversed", "\x1b[1;7;31;44mx", {"x c1*1"}},
        {"27 ends reverse", "\x1b[7;31m\x1b[27mx", {"x 1b*1"}},
        {"unknown graphics parameters are skipped", "\x1b[4;38;31mx", {"x 1b*1"}},
        {"cursor forward", "a\x1b[3Cb", {"a   b tb*5"}},
        {"cursor forward by one by default", "a\x1b[Cb", {"a b tb*3"}},
        {"cursor forward stops at the edge", "\x1b[99Cx", {"", "x tb*1"}},
        {"cursor back", "abc\x1b[2DX", {"aXc tb*3"}},
        {"cursor back stops at the start", "ab\x1b[9DX", {"Xb tb*2"}},
        {"cursor down keeps the column", "ab\x1b[2Bc", {"ab tb*2", "", "  c tb*3"}},
        {"cursor up", "\n\nab\x1b[2Ac", {"  c tb*3", "", "ab tb*2"}},
        {"cursor up stops at the top", "a\x1b[5Ab", {"ab tb*2"}},
        {"position, one-based", "\x1b[2;3Hx", {"", "  x tb*3"}},
        {"position with f", "\x1b[2;3fx", {"", "  x tb*3"}},
        {"position home by default", "abc\x1b[Hx", {"xbc tb*3"}},
        {"position with a missing row", "\x1b[;4Hx", {"   x tb*4"}},
        {"position past the edge stays on the row",
         "\x1b[1;200Hxy",
         {"" + std::string(79, ' ') + "x " + "tb*80", "y tb*1"}},
        {"save and restore", "a\x1b[s\nbbb\x1b[uc", {"ac tb*2", "bbb tb*3"}},
        {"erase the screen", "abc\ndef\x1b[2Jx", {"x tb*1"}},
        {"erase to the screen's end", "abc\ndef\nghi\x1b[2;2H\x1b[Jx", {"abc tb*3", "dx tb*2"}},
        {"erase line to its end", "abcdef\x1b[4D\x1b[Kx", {"abx tb*3"}},
        {"erase line to its start", "abcdef\x1b[3D\x1b[1Kx", {"   xef tb*6"}},
        {"erase line in a colour",
         "ab\x1b[1D\x1b[44m\x1b[K",
         {"a" + std::string(79, ' ') + " tb*1 t4*79"}},
        {"erase the whole line", "abc\x1b[2Kx", {"   x tb*4"}},
        {"unknown final letters are skipped",
         "a\x1b[5Pb\x1b[?7hc\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18Xdx",
         {"abcdx tb*5"}},
        {"an escape without a bracket is not drawn",
         "a\x1b"
         "b",
         {"ab tb*2"}},
        {"a cut sequence is not drawn", "a\x1b[3", {"a tb*1"}},
        {"a broken sequence ends at the byte that breaks it", "a\x1b[3\x01x", {"a\x01x tb*3"}},
        {"end of file byte ends the picture", "ab\x1a\x1b[31mcd", {"ab tb*2"}},
        {"zero byte is a blank", std::string("a\0b", 3), {"a b tb*3"}},
        {"other control bytes are glyphs", "\x01\x02\x7f", {"\x01\x02\x7f tb*3"}},
        {"cr returns to the line's start", "abc\rX", {"Xbc tb*3"}},
        {"lf starts the next line", "ab\ncd", {"ab tb*2", "cd tb*2"}},
        {"tab reaches the next stop", "a\tb", {"a       b tb*9"}},
        {"a run longer than 16 glyphs",
         "a\x1b[31m" + std::string(40, 'x'),
         {"a" + std::string(40, 'x') + " tb*1 1b*40"}},
        {"zero bytes after a colour", std::string("a\x1b[31mb\0c", 9), {"ab c tb*1 1b*3"}},
        {"parameters after a reset", "a\x1b[1;31;0;33mx", {"ax tb*1 3b*1"}},
        {"sub-parameters are not colours", "a\x1b[31m\x1b[38:5:2mb", {"ab tb*1 1b*1"}},
        {"a move forward up to the last cell",
         "a\x1b[78Cx",
         {"a" + std::string(78, ' ') + "x tb*80"}},
        {"a move forward to the edge", "a\x1b[79Cx", {"a tb*1", "x tb*1"}},
        {"a move forward from a full row goes on the next",
         std::string(80, 'a') + "\x1b[3Cb",
         {std::string(80, 'a') + " tb*80", "   b tb*4"}},
        {"a move forward after one to the edge", "a\x1b[79C\x1b[2Cx", {"a tb*1", "  x tb*3"}},
        {"default blanks at a line's end are dropped",
         "ab  \x1b[44m \x1b[0m  ",
         {"ab    tb*4 t4*1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(art(c.bytes), c.lines) << c.name;
        EXPECT_EQ(art(readAhead(c.bytes)), c.lines) << c.name << ", read ahead";
    }
}

TEST(AnsiArt, KeepsEachRowWhereverAndWheneverItIsWritten)
{
    // Rows that grow side by side, a column at a time.
    std::string columns;
    for (int column = 1; column <= 40; ++column)
        for (const char* row : {"1", "2", "3"})
            columns += "\x1b[" + std::string(row) + ";" + std::to_string(column) + "H"
                + static_cast<char>('a' + (row[0] - '1'));
    EXPECT_EQ(art(columns),
              (Lines{std::string(40, 'a') + " tb*40", std::string(40, 'b') + " tb*40",
                     std::string(40, 'c') + " tb*40"}));

    // Thousands of rows erased, what is drawn after them kept.
    std::string erased;
    for (int row = 0; row < 2000; ++row)
        erased += "\x1b[44m" + std::string(80, 'x');
    erased += "\x1b[2000;1H\x1b[0m\x1b[1J"
              "end";
    Lines expected(1999, "");
    expected.push_back("end" + std::string(77, 'x') + " tb*3 t4*77");
    EXPECT_EQ(art(erased), expected);

    // Rows thousands apart, and those below one erased: the erased row's line stays, empty.
    Lines apart(3001, "");
    apart.front() = "a tb*1";
    EXPECT_EQ(art("a\x1b[3000Bb\x1b[3000Bc\x1b[3001;1H\x1b[J"), apart);
    apart.back() = " b tb*2";
    apart.resize(6001, "");
    apart.back() = "  c tb*3";
    EXPECT_EQ(art("a\x1b[3000Bb\x1b[3000Bc"), apart);
}

// Art of every kind of byte the reader meets, `size` bytes of it: colours and moves forward, long
// and cut sequences, moves elsewhere and erases, line ends, tabs and zero bytes, runs of glyphs.
std::string mixedArt(std::size_t size)
{
    std::mt19937 random(0xA57);
    const auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    static constexpr unsigned char glyphs[] = {0xDB, 0xDC, 0xDF, 0xB0, 0xB2, 0xC4, 'a', 'Z', 0, 1};
    std::string art;
    while (art.size() < size) {
        // Mostly colours and runs, as art is: a move elsewhere or an erase now and then.
        switch (below(64)) {
        case 0:
            // Mostly down to new rows, now and then back up into rows written before.
            art += "\x1b[" + std::to_string(1 + below(4)) + (below(4) ? "B" : "A");
            break;
        case 1: art += below(2) ? "\x1b[K" : "\x1b[1K"; break;
        case 2: art += below(2) ? "\x1b[12\r" : "\x1bx"; break;
        case 3: art += below(2) ? "\x1b[?7h" : "\x1b[38:5:2m"; break;
        case 4: art += below(2) ? "\t" : "\r"; break;
        case 5: art += "\x1b[0;1;5;7;22;25;27;30;4" + std::to_string(below(8)) + "m"; break;
        case 6:
        case 7: art += below(2) ? "\r\n" : "\n"; break;
        case 8:
        case 9: art += std::string(1 + below(300), static_cast<char>(glyphs[below(10)])); break;
        case 10:
        case 11:
        case 12:
        case 13: art += "\x1b[" + std::to_string(below(100)) + "C"; break;
        default: {
            art += "\x1b[" + std::string(below(2) ? "1;" : "") + std::to_string(30 + below(10))
                + ";" + std::to_string(40 + below(10)) + "m";
            for (unsigned n = below(6); n > 0; --n)
                art += static_cast<char>(glyphs[below(10)]);
        }
        }
    }
    return art;
}

// The picture of `bytes` read on this thread alone: large art is otherwise read with threads
// that find its sequences ahead of its screen.
Document readOnOneProcessor(std::string_view bytes, std::size_t width)
{
    Document doc;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(std::max(sched_getcpu(), 0), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        doc = readAnsiArt(bytes, width, false, Document::kMaxCapacity);
    }).join();
    return doc;
}

// The same art with leading zeros in the parameters of each colour sequence and move forward,
// which mean the same but make the sequences too long for the reader's quick way.
std::string withLongSequences(std::string_view art)
{
    std::string out;
    for (std::size_t at = 0; at < art.size(); ++at) {
        out += art[at];
        if (art[at] != '\x1b' || art.substr(at + 1, 1) != "[")
            continue;
        const std::size_t final = art.find_first_not_of("0123456789;", at + 2);
        if (final != std::string_view::npos && (art[final] == 'm' || art[final] == 'C')) {
            out += "[" + std::string(14, '0');
            ++at;
        }
    }
    return out;
}

TEST(AnsiArt, GivesOnePictureHoweverItIsRead)
{
    // Large art is read with threads that find its sequences ahead of the screen, in pieces of
    // 64 KiB, 64 bytes at a time, and most sequences are carried out from what they found. The
    // same picture comes from one processor, from sequences too long for that (the general
    // way), and from the art moved past the pieces' ends by carriage returns at its start,
    // which change nothing.
    const std::string mixed = mixedArt(std::size_t{3} << 19);
    for (const std::size_t width : {80, 0}) {
        const Document alone = readOnOneProcessor(mixed, width);
        EXPECT_TRUE(readOnOneProcessor(withLongSequences(mixed), width).showsSameAs(alone))
            << "width " << width << ", sequences read the long way";
        EXPECT_TRUE(readAnsiArt(mixed, width, false, Document::kMaxCapacity).showsSameAs(alone))
            << "width " << width << ", with threads";
        for (const std::size_t shift : {1, 2, 31, 33, 63}) {
            const std::string shifted = std::string(shift, '\r') + mixed;
            EXPECT_TRUE(
                readAnsiArt(shifted, width, false, Document::kMaxCapacity).showsSameAs(alone))
                << "width " << width << ", " << shift << " bytes later";
        }
    }
}

TEST(AnsiArt, IceColoursMakeBlinkABrightBackground)
{
    EXPECT_EQ(art("\x1b[5;44mx", 80, true), Lines{"x tc*1"});
    EXPECT_EQ(art("\x1b[5mx", 80, true), Lines{"x t8*1"});
    EXPECT_EQ(art("\x1b[5;44mx", 80, false), Lines{"x t4*1"});
}

TEST(AnsiArt, WrapsAtItsWidth)
{
    const struct {
        const char* name;
        std::string_view bytes;
        std::size_t width;
        Lines lines;
    } cases[] = {
        {"a full row wraps", "abcdefg", 4, {"abcd tb*4", "efg tb*3"}},
        {"a full row then a break leaves a blank row",
         "abcd\r\nef",
         4,
         {"abcd tb*4", "", "ef tb*2"}},
        {"one short of the width does not wrap", "abc\r\nef", 4, {"abc tb*3", "ef tb*2"}},
        {"the wrap comes before a move up", "abcd\x1b[Ax", 4, {"xbcd tb*4"}},
        {"no width: lines of any length", "abcdefghij\r\nk", 0, {"abcdefghij tb*10", "k tb*1"}},
        {"a SAUCE width of 160",
         std::string_view("\x1b[1;160Hx"),
         160,
         {std::string(159, ' ') + "x tb*160"}},
        {"a tab stops at the edge", "ab\tc", 4, {"ab tb*2", "c tb*1"}},
        {"colours on a full row", "a\x1b[31mbcdefg", 4, {"abcd tb*1 1b*3", "efg 1b*3"}},
        {"a move forward past a row's end writes no cell", "\x1b[7m<\x1b[C\r\x1b[J", 0, {"  07*1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(art(c.bytes, c.width), c.lines) << c.name;
        EXPECT_EQ(art(readAhead(c.bytes), c.width), c.lines) << c.name << ", read ahead";
    }
}

TEST(AnsiArt, TellsArtFromText)
{
    const struct {
        const char* name;
        std::string_view bytes;
        AnsiUse use;
    } cases[] = {
        {"plain text", "Hello\r\n", AnsiUse::None},
        {"arrows of code page 437 as text", "\x1b press \x1b[ here", AnsiUse::None},
        {"a bracket then words", "\x1b[Press] to go on", AnsiUse::None},
        {"terminal modes only", "\x1b[?7h text \x1b[?25l", AnsiUse::None},
        {"other final letters only", "\x1b[5P text", AnsiUse::None},
        {"a cut sequence at the end", "text \x1b[3", AnsiUse::None},
        {"sequences after the end of file byte", "text\x1a\x1b[2;3H", AnsiUse::None},
        {"a few colour codes", "\x1b[1;31mTitle\x1b[0m\r\nText\r\n", AnsiUse::Colours},
        {"erase only", "\x1b[2Jtext", AnsiUse::Colours},
        {"cursor forward", "\x1b[0ma\x1b[10Cb", AnsiUse::Moves},
        {"cursor position", "\x1b[1;1Hart", AnsiUse::Moves},
        {"save and restore", "\x1b[sart\x1b[u", AnsiUse::Moves},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ansiUse(c.bytes), c.use) << c.name;
}

TEST(AnsiArt, WidthComesFromSauceThenFromMoves)
{
    EXPECT_EQ(artWidth(AnsiUse::Colours, 0), 0u);
    EXPECT_EQ(artWidth(AnsiUse::Moves, 0), 80u);
    EXPECT_EQ(artWidth(AnsiUse::Colours, 132), 132u);
    EXPECT_EQ(artWidth(AnsiUse::Moves, 40), 40u);
}

TEST(AnsiArt, IsADocumentOfLines)
{
    const Document doc = readAnsiArt("\x1b[31mab\x1b[3;1Hc", 80, false, Document::kMaxCapacity);
    ASSERT_TRUE(doc.hasColours());
    EXPECT_EQ(doc.text(), "ab\r\n\r\nc");
    EXPECT_EQ(doc.lineCount(), 3u);
    EXPECT_EQ(doc.width(), 2u);
    EXPECT_EQ(doc.lineOf(6), 2u);
}

TEST(AnsiArt, RefusesWhatPassesTheCapacity)
{
    EXPECT_NO_THROW(readAnsiArt("ab\ncd", 80, false, 6));
    EXPECT_THROW(readAnsiArt("ab\ncd", 80, false, 5), Failure);
    // Rows the cursor skips count too, as line breaks.
    EXPECT_THROW(readAnsiArt("\x1b[9999Bx", 80, false, 1000), Failure);
}

} // namespace
} // namespace ostrane
