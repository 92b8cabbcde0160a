// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Document.h"

#include "TestFiles.h"
#include "text/Failure.h"
#include "text/LargeMemory.h"
#include "text/Utf8ToCp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace ostrane {
namespace {

TEST(Document, LineBreaksBecomeCrLf)
{
    const struct {
        const char* name;
        std::string_view raw;
        std::string_view text;
    } cases[] = {
        {"crlf", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lf", "a\nb\n", "a\r\nb\r\n"},
        {"cr", "a\rb\r", "a\r\nb\r\n"},
        {"lf cr is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"cr cr lf is one break", "a\r\r\nb", "a\r\nb"},
        {"cr cr cr lf", "a\r\r\r\nb", "a\r\n\r\nb"},
        {"lf cr cr lf", "a\n\r\r\nb", "a\r\n\r\nb"},
        {"cr cr at the end", "a\r\r", "a\r\n\r\n"},
        {"mixed", "1\r\n2\n3\r4\n\r5", "1\r\n2\r\n3\r\n4\r\n\r\n5"},
        {"trailing lone cr", "x\r", "x\r\n"},
        {"trailing lone lf", "x\n", "x\r\n"},
        {"only breaks", "\n\n\r", "\r\n\r\n\r\n"},
        {"no break", "abc", "abc"},
        {"empty", "", ""},
        {"a zero byte is a blank", std::string_view("ab\ncd\0ef\ngh", 11), "ab\r\ncd ef\r\ngh"},
        {"zero byte first", std::string_view("\0abc", 4), " abc"},
        {"break around a zero", std::string_view("ab\n\0\n", 5), "ab\r\n \r\n"},
    };
    for (const auto& c : cases) {
        const Document doc = documentOf(c.raw);
        EXPECT_EQ(doc.text(), c.text) << c.name;
    }
}

TEST(Document, HighAndControlBytesPassUnchanged)
{
    std::string raw;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            raw += static_cast<char>(byte);
    EXPECT_EQ(documentOf(raw).text(), raw);
}

TEST(Document, IndexesLines)
{
    const Document doc = documentOf("one\ntwo\r\n\rfour\r\n");
    ASSERT_EQ(doc.lineCount(), 5u);
    EXPECT_EQ(doc.line(0), "one");
    EXPECT_EQ(doc.line(1), "two");
    EXPECT_EQ(doc.line(2), "");
    EXPECT_EQ(doc.line(3), "four");
    EXPECT_EQ(doc.line(4), ""); // after the last break
    EXPECT_EQ(doc.lineStart(3), 12u);
    // "one\r\ntwo\r\n\r\nfour\r\n": each byte's line, breaks included, and the end's.
    const std::size_t lineOfEach[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 4};
    for (std::size_t offset = 0; offset < std::size(lineOfEach); ++offset)
        EXPECT_EQ(doc.lineOf(offset), lineOfEach[offset]) << "offset " << offset;
    EXPECT_EQ(doc.width(), 4u);

    const Document empty;
    EXPECT_EQ(empty.lineCount(), 1u);
    EXPECT_EQ(empty.line(0), "");
    EXPECT_EQ(empty.width(), 0u);
}

TEST(Document, TabsReachTheNextMultipleOfEight)
{
    const Document doc = documentOf("a\tb\n\t\t\nabcdefgh\tx\nabcdefg\tx\nplain");
    EXPECT_EQ(doc.width(), 17u); // "abcdefgh\tx": 8 columns, a tab to 16, x
    EXPECT_TRUE(doc.lineHasTabs(0));
    EXPECT_FALSE(doc.lineHasTabs(4));
    EXPECT_EQ(doc.offsetAt(3, 7), 7u); // "abcdefg\t": the tab fills one column
    EXPECT_EQ(doc.offsetAt(3, 8), 8u);
    EXPECT_EQ(doc.offsetAt(0, 0), 0u);
    EXPECT_EQ(doc.offsetAt(0, 5), 1u); // inside the tab
    EXPECT_EQ(doc.offsetAt(0, 8), 2u);
    EXPECT_EQ(doc.offsetAt(0, 50), 3u); // past the end
    EXPECT_EQ(doc.offsetAt(4, 3), 3u);
    EXPECT_EQ(doc.offsetAt(4, 99), 5u);
}

TEST(Document, LongLinesAndManyLines)
{
    const std::string longLine(5'000'000, '\xDB');
    const Document wide = documentOf(longLine);
    EXPECT_EQ(wide.lineCount(), 1u);
    EXPECT_EQ(wide.width(), 5'000'000u);

    // Over a million lines of 3 bytes that become 4: the file's bytes fit below the size from
    // which memory is mapped, the text with its CR LF breaks does not.
    const std::size_t lines = large_memory::kMapFrom / 7 * 2;
    static_assert(large_memory::kMapFrom / 7 * 2 * 3 < large_memory::kMapFrom);
    static_assert(large_memory::kMapFrom / 7 * 2 * 4 > large_memory::kMapFrom);
    std::string many;
    for (std::size_t i = 0; i < lines; ++i)
        many += "ab\n";
    const Document tall = documentOf(many);
    EXPECT_EQ(tall.lineCount(), lines + 1);
    // Compared whole, and reported by where they part: a diff of 5 MB of lines is too large.
    const std::string expected = expectedViewOf(many).text;
    const auto parted = std::mismatch(expected.begin(), expected.end(), tall.text().begin(),
                                      tall.text().end());
    EXPECT_EQ(parted.first, expected.end())
        << "first difference at byte " << parted.first - expected.begin();
    EXPECT_EQ(tall.line(lines - 1), "ab");
    EXPECT_EQ(tall.lineStart(lines - 1), (lines - 1) * 4);
}

// The document of `raw` handed over in pieces of random sizes, as reads give them, by a builder
// told a size that may be short, as for a file that grows or one under /proc that says 0.
Document documentInPieces(std::string_view raw, std::mt19937& random)
{
    DocumentBuilder builder(Document::kMaxCapacity, random() % (raw.size() + 1));
    while (!raw.empty()) {
        const std::size_t piece = std::min<std::size_t>(raw.size(), random() % 130);
        builder.append(raw.substr(0, piece));
        raw.remove_prefix(piece);
    }
    return builder.finish();
}

void expectSameDocument(const Document& doc, std::string_view raw, int round)
{
    const ExpectedView expected = expectedViewOf(raw);
    ASSERT_EQ(doc.text(), expected.text) << "round " << round;
    ASSERT_EQ(doc.lineCount(), expected.lineStarts.size()) << "round " << round;
    for (std::size_t line = 0; line < expected.lineStarts.size(); ++line)
        ASSERT_EQ(doc.lineStart(line), expected.lineStarts[line]) << "round " << round;
    ASSERT_EQ(doc.width(), expected.width) << "round " << round;
}

TEST(Document, AgreesWithThePlainRulesOnRandomText)
{
    // Few distinct bytes, so that breaks, tabs and zeros fall on and around the scan's 64-byte
    // blocks and the pieces' ends in every combination.
    // Now and then long enough to go past the bytes held back for a trailer.
    const char alphabet[] = {'a', '\r', '\n', '\t', '\xDB', '\x01', '\r', '\n', '\x1A'};
    std::mt19937 random(2026);
    for (int round = 0; round < 3000; ++round) {
        std::string raw(random() % (round % 100 == 0 ? 40000 : 300), ' ');
        for (char& ch : raw)
            ch = alphabet[random() % sizeof alphabet];
        if (round % 5 == 0 && !raw.empty())
            raw[random() % raw.size()] = '\0';
        expectSameDocument(documentOf(raw), raw, round);
        expectSameDocument(documentInPieces(raw, random), raw, round);
    }
}

// A column's byte and a byte's column, walked from the line's start.
std::size_t plainOffsetAt(std::string_view line, std::uint64_t column)
{
    std::uint64_t at = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        at = line[i] == '\t' ? nextTabStop(at) : at + 1;
        if (at > column)
            return i;
    }
    return line.size();
}

std::uint64_t plainColumnAt(std::string_view line, std::size_t offset)
{
    std::uint64_t column = 0;
    for (std::size_t i = 0; i < offset; ++i)
        column = line[i] == '\t' ? nextTabStop(column) : column + 1;
    return column;
}

TEST(Document, FindsColumnsInLongLinesWithTabs)
{
    // Lines of thousands of bytes, where the walk starts from the marks kept along them: tabs
    // alone, tabs in clusters with long plain runs between, one tab then a long run.
    std::mt19937 random(11);
    std::string raw;
    for (int line = 0; line < 6; ++line) {
        std::string text;
        const int shape = line % 3;
        for (int i = 0; i < 9000; ++i) {
            const bool tab = shape == 0 ? random() % 4 != 0
                : shape == 1            ? (i / 700) % 3 == 0 && random() % 2
                                        : i == 3;
            text += tab ? '\t' : char('a' + random() % 26);
        }
        raw += text + (line % 2 ? "\n" : "\r\n");
    }
    const Document doc = documentInPieces(raw, random);
    ASSERT_EQ(doc.lineCount(), 7u);
    for (std::size_t line = 0; line < 6; ++line) {
        const std::string_view bytes = doc.line(line);
        ASSERT_TRUE(doc.lineHasTabs(line));
        const std::uint64_t width = plainColumnAt(bytes, bytes.size());
        for (std::uint64_t column = 0; column < width + 20; column += 1 + random() % 13)
            ASSERT_EQ(doc.offsetAt(line, column), plainOffsetAt(bytes, column))
                << "line " << line << " column " << column;
        for (std::size_t offset = 0; offset <= bytes.size(); offset += 1 + random() % 11)
            ASSERT_EQ(doc.columnAt(line, offset), plainColumnAt(bytes, offset))
                << "line " << line << " offset " << offset;
    }
}

TEST(Document, FailsOverCapacity)
{
    EXPECT_NO_THROW(documentOf("12345678", 8));
    EXPECT_THROW(documentOf("123456789", 8), Failure);
    // Widening line breaks counts: 6 bytes become 9.
    EXPECT_THROW(documentOf("a\nb\nc\n", 8), Failure);
    // A zero byte is a cell like any other.
    EXPECT_THROW(documentOf(std::string_view("1234\0abcd", 9), 8), Failure);
    // A file that begins as UTF-8 and turns out not to be (a control character) fits when its
    // own bytes do, the byte order mark left out.
    EXPECT_EQ(documentOf("\xEF\xBB\xBF\xE2\x96\x91\x1E"
                         "abc",
                         10)
                  .text(),
              "\xE2\x96\x91\x1E"
              "abc");
    try {
        documentOf("123456789", 8);
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Le texte dépasse la capacité du mémo");
    }
}

TEST(Document, FailsAsSoonAsTheWidenedTextPassesTheCapacity)
{
    // Line feeds alone, which double in size: the failure comes once the bytes taken so far
    // say so, not after the whole file.
    const struct {
        const char* name;
        std::string piece;
    } cases[] = {
        {"line feeds", std::string(4096, '\n')},
        {"carriage returns", std::string(4096, '\r')},
        {"text", std::string(4096, 'x')},
        {"tabs", std::string(4096, '\t')},
    };
    constexpr std::size_t capacity = 1 << 20;
    for (const auto& c : cases) {
        DocumentBuilder builder(capacity, 64 << 20);
        std::size_t taken = 0;
        EXPECT_THROW(
            {
                while (taken < (64u << 20)) {
                    builder.append(c.piece);
                    taken += c.piece.size();
                }
            },
            Failure)
            << c.name;
        EXPECT_LE(taken, capacity) << c.name;
    }
}

std::string utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string times(std::string_view piece, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += piece;
    return all;
}

// Each form a file may be in, and beside it a near miss that keeps the plain reading.
TEST(Document, DecidesEachFilesForm)
{
    const std::string sauce = "SAUCE00" + std::string(121, '\0');
    const CodePage cp437 = CodePage::Cp437;
    const CodePage windows = CodePage::Windows1252;
    const struct {
        const char* name;
        std::string raw;
        std::string text;
        CodePage page = CodePage::Cp437;
    } cases[] = {
        {"UTF-16 LE", utf16(u"╔═╗\r\nHé ’", false), std::string("\xC9\xCD\xBB\r\nH\x82 \0", 9),
         cp437},
        {"UTF-16 BE", utf16(u"░▒▓\n", true), "\xB0\xB1\xB2\r\n", cp437},
        {"UTF-16 of Windows-1252 characters", utf16(u"“Seeded” – 5 €", false),
         "\x93Seeded\x94 \x96 5 \x80", windows},
        {"UTF-16 with characters of neither", utf16(u"日本 ═══ 🙂\r\n", false),
         "?? \xCD\xCD\xCD ?\r\n", cp437},
        {"UTF-16 ending in the DOS end of file", utf16(u"ok\x1A", true), "ok", cp437},
        {"UTF-16 with zero characters", utf16(std::u16string_view(u"a\0b", 3), false), "a b",
         cp437},
        {"near miss: FF FE and an odd length",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "a b", cp437},
        {"FF FE in front of 8-bit text", "\xFF\xFE\xDB\xDB Hello\r\n", "\xDB\xDB Hello\r\n", cp437},
        {"near miss: FE FF in front of 8-bit text", "\xFE\xFF\xDB\xDB", "\xFE\xFF\xDB\xDB", cp437},
        {"UTF-8 byte order mark in front of code page 437", "\xEF\xBB\xBF\xC9\xCD\xBB",
         "\xC9\xCD\xBB", cp437},
        {"UTF-8 with ’", "You’ll see ═", std::string("You\0ll see \xCD", 12), cp437},
        {"UTF-8 of Windows-1252 characters", "You’ll “see” – café",
         "You\x92ll \x93see\x94 \x96 caf\xE9", windows},
        {"near miss: UTF-8 with characters of neither", "╔═╗ 20 €", "╔═╗ 20 €", cp437},
        {"UTF-8 art with a damaged byte", times("█", 30) + "\xB0", times("\xDB", 30) + "\xB0",
         cp437},
        {"near miss: too many damaged bytes", times("█", 10) + "\xB0", times("█", 10) + "\xB0",
         cp437},
        {"near miss: damaged and Windows-1252", "“x” " + times("é", 60) + "\xB0",
         "“x” " + times("é", 60) + "\xB0", cp437},
        {"SAUCE record", "art\r\n\x1A" + sauce, "art\r\n", cp437},
        {"UTF-8 art with a SAUCE record", "═══\x1A" + sauce, "\xCD\xCD\xCD", cp437},
        {"near miss: ending in SAUCE0", "art SAUCE0", "art SAUCE0", cp437},
        {"a final 0x1A and blanks", "art\x1A\r\n", "art", cp437},
        {"near miss: a 0x1A inside the text",
         "a\x1A"
         "b",
         "a\x1A"
         "b",
         cp437},
        {"a zero byte", std::string("a\0b", 3), "a b", cp437},
        {"CR CR LF", "a\r\r\nb", "a\r\nb", cp437},
        {"near miss: CR CR", "a\r\rb", "a\r\n\r\nb", cp437},
    };
    std::mt19937 random(26);
    for (const auto& c : cases) {
        for (int round = 0; round < 10; ++round) {
            const Document doc = round == 0 ? documentOf(c.raw) : documentInPieces(c.raw, random);
            EXPECT_EQ(doc.text(), c.text) << c.name;
            EXPECT_EQ(doc.codePage(), c.page) << c.name;
        }
    }
}

// Release notes written in UTF-8: the view holds the code page 437 text of their characters when
// every one of them has a byte there, and the file's own bytes otherwise.
TEST(Document, ReadsUtf8TextOfCodePageCharactersAsCodePage437)
{
    const struct {
        const char* name;
        std::string_view raw;
        std::optional<std::string_view> cp437; // the text it stands for; none: its own bytes
    } cases[] = {
        {"box drawing", "╔═╗\r\n║█║\r\n╚═╝", "\xC9\xCD\xBB\r\n\xBA\xDB\xBA\r\n\xC8\xCD\xBC"},
        {"latin-1 accents", "Café, à bientôt: ÉTÉ", "Caf\x82, \x85 bient\x93t: \x90T\x90"},
        {"greek, math, pictures", "α≤π ☺♥⌂ ¶§", "\xE0\xF3\xE3 \x01\x03\x7F \x14\x15"},
        {"byte order mark, ASCII", "\xEF\xBB\xBFplain", "plain"},
        {"byte order mark alone", "\xEF\xBB\xBF", ""},
        {"tabs and lone breaks", "\t═\n░\r▒", "\t\xCD\r\n\xB0\r\n\xB1"},
        {"a zero byte is a blank", std::string_view("═\0═", 7), "\xCD \xCD"},
        {"one character outside the code page", "╔═╗ 20 €", std::nullopt},
        {"a character beyond U+FFFF", "═ 🙂", std::nullopt},
        {"○ would be a tab", "═○", std::nullopt},
        {"a control character", "═\x1Ax", std::nullopt},
        {"lone continuation byte", "═\x80", std::nullopt},
        {"overlong two-byte form", "═\xC1\xA9", std::nullopt},
        {"overlong three-byte form", "═\xE0\x83\xA9", std::nullopt},
        {"surrogate", "═\xED\xA0\x80", std::nullopt},
        {"truncated at the end", "═\xE2\x95", std::nullopt},
        {"truncated before a zero", std::string_view("═\xE2\0", 5), std::nullopt},
        {"byte order mark, then code page 437", "\xEF\xBB\xBF\xB0\xB1", "\xB0\xB1"},
        {"byte order mark past the start", "a\xEF\xBB\xBF", std::nullopt},
        {"code page 437 valid as UTF-8 in its first bytes only", "\xC3\xA9 \xD5\xB5 x\xB0\xB1",
         std::nullopt},
        {"ASCII", "plain\ttext\r\n", std::nullopt},
    };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        const std::string_view shown = c.cp437.value_or(c.raw);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(c.name);
            const Document doc = round == 0 ? documentOf(c.raw) : documentInPieces(c.raw, random);
            expectSameDocument(doc, shown, round);
        }
    }
}

// A UTF-8 text made of characters, with now and then bytes that are not UTF-8 put between two
// of them: the code page 437 text it stands for, and how many bytes continue its characters.
struct Utf8Text {
    std::string raw;
    std::string cp437;
    std::size_t continuation = 0;
    std::size_t damaged = 0;

    void add(std::string_view utf8, char cp437Byte)
    {
        raw += utf8;
        cp437 += cp437Byte == '\r' ? std::string_view("\r\n") : std::string_view(&cp437Byte, 1);
        continuation += utf8 == "\r\n" ? 0 : utf8.size() - 1;
    }
    void addDamaged(std::string_view bytes)
    {
        raw += bytes;
        cp437 += bytes; // each byte shows its own glyph
        damaged += bytes.size();
    }
    // What the view shows: the characters, when they are UTF-8 with few damaged bytes; else the
    // file's own bytes.
    std::string_view shown() const
    {
        const bool utf8 = continuation > 0 && damaged * 50 <= continuation;
        return utf8 ? std::string_view(cp437) : std::string_view(raw);
    }
};

TEST(Document, Utf8AgreesWithThePlainRulesOnRandomText)
{
    // Characters of one to three bytes, tabs and breaks, their ends on and around the pieces'
    // ends; now and then a damaged byte or two at any place, the start and the end included:
    // one among many characters of several bytes keeps the text UTF-8, one among few makes the
    // file its own bytes however much was taken as UTF-8. The long texts go past the bytes
    // held back for a trailer, a tab mark's spacing and many pieces.
    const struct {
        std::string_view utf8;
        char cp437;
    } alphabet[] = {{"a", 'a'},    {"\t", '\t'},  {"\r\n", '\r'}, {"\n", '\n'},
                    {"é", '\x82'}, {"═", '\xCD'}, {"░", '\xB0'},  {"☺", '\x01'}};
    const std::string_view damage[] = {"\xB0", "\xE2\x80", "\xC3"};
    std::mt19937 random(437);
    for (int round = 0; round < 600; ++round) {
        Utf8Text text;
        const std::size_t characters = random() % (round % 10 == 0 ? 24000 : 300);
        const std::size_t damagedAt = round % 3 == 0 ? random() % (characters + 1) : characters + 1;
        for (std::size_t i = 0; i <= characters; ++i) {
            if (i == damagedAt)
                text.addDamaged(damage[random() % std::size(damage)]);
            if (i == characters)
                break;
            const auto& pick = alphabet[random() % std::size(alphabet)];
            text.add(pick.utf8, pick.cp437);
        }
        expectSameDocument(documentInPieces(text.raw, random), text.shown(), round);
    }
}

TEST(Document, Utf8AgreesWithThePlainRulesOnLongRunsOfArt)
{
    // Long texts of box drawing, blocks and accents, whole and in large pieces, so that the
    // conversion goes many bytes at a time; something else is put at any place: a character
    // it takes among the others, one that ends a run of them, damaged bytes, or a character
    // that makes the file its own bytes.
    const struct {
        std::string_view utf8;
        char cp437;
    } alphabet[] = {{"a", 'a'},    {" ", ' '},    {"\t", '\t'},  {"\r\n", '\r'}, {"\n", '\n'},
                    {"é", '\x82'}, {"Ü", '\x9A'}, {"£", '\x9C'}, {"│", '\xB3'},  {"═", '\xCD'},
                    {"╬", '\xCE'}, {"▀", '\xDF'}, {"█", '\xDB'}, {"▓", '\xB2'},  {"■", '\xFE'}};
    const struct {
        std::string_view utf8;
        std::optional<char> cp437; // none: damaged bytes
        bool ownBytes = false;     // the file is its own bytes
    } odd[] = {{"α", '\xE0'},          {"☺", '\x01'},
               {"ƒ", '\x9F'},          {"◄", '\x11'},
               {"\xB0", std::nullopt}, {"\xE2\x80", std::nullopt},
               {"\xC3", std::nullopt}, {"\xE0\x83\xA9", std::nullopt},
               {"┄", '?', true},       {"\x7F", '?', true}};
    std::mt19937 random(2500);
    for (int round = 0; round < 400; ++round) {
        Utf8Text text;
        const std::size_t characters = 1 + random() % 3000;
        const std::size_t oddAt = round % 4 == 0 ? characters : random() % characters;
        const auto& spoiler = odd[random() % std::size(odd)];
        for (std::size_t i = 0; i < characters; ++i) {
            if (i == oddAt) {
                if (spoiler.cp437)
                    text.add(spoiler.utf8, *spoiler.cp437);
                else
                    text.addDamaged(spoiler.utf8);
            }
            const auto& pick = alphabet[random() % std::size(alphabet)];
            text.add(pick.utf8, pick.cp437);
        }
        const bool ownBytes = oddAt < characters && spoiler.ownBytes;
        const std::string_view shown = ownBytes ? std::string_view(text.raw) : text.shown();
        expectSameDocument(documentOf(text.raw), shown, round);
        DocumentBuilder builder(Document::kMaxCapacity, text.raw.size());
        for (std::string_view rest = text.raw; !rest.empty();) {
            const std::size_t piece = std::min<std::size_t>(rest.size(), random() % 1000);
            builder.append(rest.substr(0, piece));
            rest.remove_prefix(piece);
        }
        expectSameDocument(builder.finish(), shown, round);
    }
}

} // namespace
} // namespace ostrane
