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
        {"cr cr lf", "a\r\r\nb", "a\r\n\r\nb"},
        {"mixed", "1\r\n2\n3\r4\n\r5", "1\r\n2\r\n3\r\n4\r\n\r\n5"},
        {"trailing lone cr", "x\r", "x\r\n"},
        {"trailing lone lf", "x\n", "x\r\n"},
        {"only breaks", "\n\n\r", "\r\n\r\n\r\n"},
        {"no break", "abc", "abc"},
        {"empty", "", ""},
        {"zero byte ends the text", "ab\ncd\0ef\ngh", "ab\r\ncd"},
        {"zero byte first", std::string_view("\0abc", 4), ""},
        {"break before a zero", std::string_view("ab\n\0\n", 5), "ab\r\n"},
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
        if (!builder.append(raw.substr(0, piece)))
            break;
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
    const char alphabet[] = {'a', '\r', '\n', '\t', '\xDB', '\x01', '\r', '\n'};
    std::mt19937 random(2026);
    for (int round = 0; round < 3000; ++round) {
        std::string raw(random() % 300, ' ');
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
    // Bytes after a zero byte are not part of the text.
    EXPECT_NO_THROW(documentOf(std::string_view("1234\0abcdefghij", 15), 8));
    // Also when the file begins as UTF-8 and turns out not to be (a control character), so that
    // its bytes are taken back up to the zero byte.
    EXPECT_EQ(
        documentOf(std::string_view("\xEF\xBB\xBF\xE2\x96\x91\x1E\0abcdefghijkl", 20), 8).text(),
        "\xEF\xBB\xBF\xE2\x96\x91\x1E");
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
        {"zero byte ends the text", std::string_view("═\0\xFF", 5), "\xCD"},
        {"one character outside the code page", "╔═╗ 20 €", std::nullopt},
        {"a character beyond U+FFFF", "═ 🙂", std::nullopt},
        {"○ would be a tab", "═○", std::nullopt},
        {"a control character", "═\x1A", std::nullopt},
        {"lone continuation byte", "═\x80", std::nullopt},
        {"overlong two-byte form", "═\xC1\xA9", std::nullopt},
        {"overlong three-byte form", "═\xE0\x83\xA9", std::nullopt},
        {"surrogate", "═\xED\xA0\x80", std::nullopt},
        {"truncated at the end", "═\xE2\x95", std::nullopt},
        {"truncated before a zero", std::string_view("═\xE2\0", 5), std::nullopt},
        {"byte order mark, then code page 437", "\xEF\xBB\xBF\xB0\xB1", std::nullopt},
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

TEST(Document, Utf8AgreesWithThePlainRulesOnRandomText)
{
    // Characters of one to three bytes, tabs and breaks, their ends on and around the pieces'
    // ends; now and then one byte that is not UTF-8 at any place, the start and the end
    // included, after which the file must be its own bytes however much was taken as UTF-8.
    // The long texts go past a tab mark's spacing and past many pieces.
    const struct {
        std::string_view utf8;
        char cp437;
    } alphabet[] = {{"a", 'a'},    {"\t", '\t'},  {"\r\n", '\r'}, {"\n", '\n'},
                    {"é", '\x82'}, {"═", '\xCD'}, {"░", '\xB0'},  {"☺", '\x01'}};
    std::mt19937 random(437);
    for (int round = 0; round < 600; ++round) {
        std::string raw;
        std::string cp437;
        const std::size_t characters = random() % (round % 10 == 0 ? 6000 : 300);
        for (std::size_t i = 0; i < characters; ++i) {
            const auto& pick = alphabet[random() % std::size(alphabet)];
            raw += pick.utf8;
            cp437 += pick.cp437 == '\r' ? std::string_view("\r\n")
                                        : std::string_view(&pick.cp437, 1);
        }
        if (round % 3 == 0)
            raw.insert(random() % (raw.size() + 1), 1, "\xB0\xE2\x80"[random() % 3]);
        const bool utf8 = round % 3 != 0 && cp437.find_first_not_of("a\t\r\n") != std::string::npos;
        expectSameDocument(documentInPieces(raw, random), utf8 ? cp437 : raw, round);
    }
}

TEST(Document, Utf8AgreesWithThePlainRulesOnLongRunsOfArt)
{
    // Long texts of box drawing, blocks and accents, whole and in large pieces, so that the
    // conversion goes many bytes at a time; one character is put at any place: one it takes
    // among the others, one that ends a run of them, or one that makes the file its own bytes.
    const struct {
        std::string_view utf8;
        char cp437;
    } alphabet[] = {{"a", 'a'},    {" ", ' '},    {"\t", '\t'},  {"\r\n", '\r'}, {"\n", '\n'},
                    {"é", '\x82'}, {"Ü", '\x9A'}, {"£", '\x9C'}, {"│", '\xB3'},  {"═", '\xCD'},
                    {"╬", '\xCE'}, {"▀", '\xDF'}, {"█", '\xDB'}, {"▓", '\xB2'},  {"■", '\xFE'}};
    const struct {
        std::string_view utf8;
        std::optional<char> cp437; // none: the file is its own bytes
    } odd[] = {{"α", '\xE0'},          {"☺", '\x01'},          {"ƒ", '\x9F'},
               {"◄", '\x11'},          {"\xB0", std::nullopt}, {"\xE2\x80", std::nullopt},
               {"\xC3", std::nullopt}, {"¤", std::nullopt},    {"┄", std::nullopt},
               {"\x1A", std::nullopt}, {"\x7F", std::nullopt}, {"\xE0\x83\xA9", std::nullopt}};
    std::mt19937 random(2500);
    for (int round = 0; round < 400; ++round) {
        std::string raw;
        std::string cp437;
        const std::size_t characters = 1 + random() % 3000;
        const std::size_t oddAt = round % 4 == 0 ? characters : random() % characters;
        const auto& spoiler = odd[random() % std::size(odd)];
        bool ownBytes = false;
        for (std::size_t i = 0; i < characters; ++i) {
            if (i == oddAt) {
                raw += spoiler.utf8;
                ownBytes = !spoiler.cp437;
                if (spoiler.cp437)
                    cp437 += *spoiler.cp437;
            }
            const auto& pick = alphabet[random() % std::size(alphabet)];
            raw += pick.utf8;
            cp437 += pick.cp437 == '\r' ? std::string_view("\r\n")
                                        : std::string_view(&pick.cp437, 1);
        }
        const std::string_view shown = ownBytes ? std::string_view(raw) : cp437;
        expectSameDocument(documentOf(raw), shown, round);
        DocumentBuilder builder(Document::kMaxCapacity, raw.size());
        for (std::string_view rest = raw; !rest.empty();) {
            const std::size_t piece = std::min<std::size_t>(rest.size(), random() % 1000);
            if (!builder.append(rest.substr(0, piece)))
                break;
            rest.remove_prefix(piece);
        }
        expectSameDocument(builder.finish(), shown, round);
    }
}

} // namespace
} // namespace ostrane
