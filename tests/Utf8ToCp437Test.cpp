// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Utf8ToCp437.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <random>
#include <string>
#include <vector>

namespace ostrane {
namespace {

using namespace std::literals;

struct Converted {
    Utf8Step step;
    std::string bytes; // the bytes written

    bool operator==(const Converted& other) const
    {
        return step.read == other.step.read && step.written == other.step.written
            && step.stop == other.step.stop && step.character == other.step.character
            && step.length == other.step.length && bytes == other.bytes;
    }
};

void PrintTo(const Converted& c, std::ostream* os)
{
    *os << "read " << c.step.read << ", written " << c.step.written << ", stop "
        << static_cast<int>(c.step.stop) << ", character " << std::uint32_t(c.step.character);
}

// Sets the conversion for one scope.
class UsingConversion {
public:
    explicit UsingConversion(Utf8Conversion conversion) { useUtf8Conversion(conversion); }
    UsingConversion(const UsingConversion&) = delete;
    UsingConversion& operator=(const UsingConversion&) = delete;
    ~UsingConversion() { useUtf8Conversion(before_); }

private:
    Utf8Conversion before_ = utf8Conversion();
};

std::vector<Utf8Conversion> supportedConversions()
{
    std::vector<Utf8Conversion> supported;
    for (const auto c : {Utf8Conversion::Scalar, Utf8Conversion::Avx2, Utf8Conversion::Avx512})
        if (utf8ConversionSupported(c))
            supported.push_back(c);
    return supported;
}

Converted convert(Utf8Conversion conversion, std::string piece, std::size_t from)
{
    const UsingConversion chosen(conversion);
    const Utf8Step step = utf8ToCp437(piece.data(), piece.size(), from, 0);
    return {step, piece.substr(0, step.written)};
}

// Every way the processor has of converting a piece gives what the one character at a time
// gives, on pieces of the characters the block conversions take (so that they go far), with
// now and then one they leave to the others or stop at, at any place: across a block's end, in
// its last bytes, at the piece's end. The characters come in runs of ASCII and of others, as in
// release notes, so that a block may end with a character cut after any amount of either.
TEST(Utf8ToCp437, EveryConversionAgreesWithTheScalarOne)
{
    std::vector<Utf8Conversion> blocks = supportedConversions();
    blocks.erase(blocks.begin()); // the scalar one
    if (blocks.empty())
        GTEST_SKIP() << "this processor has no block conversion";
    const std::string_view ascii[] = {"a", "Z", " ", "~", "\t", "\r\n", "\n"};
    const std::string_view others[] = {"é", "Ü", "£", "ÿ", "\xC2\xA0", "│", "═",
                                       "╬", "▀", "█", "▓", "■",        "▲"};
    const std::string_view takenOneByOne[] = {"α", "☺", "ƒ", "◄", "◘", "↑"};
    const std::string_view refused[] = {"¤", "\xC2\x85", "┄", "◊", "○", "\x1A", "\x7F", "\0"sv};
    const std::string_view notUtf8[] = {
        "\xB0",         "\xE2\x80",     "\xE2\x94",         "\xC3",
        "\xE0\x83\xA9", "\xED\xA0\x80", "\xF0\x9F\x99\x82", "\xEF\xBB\xBF"};
    std::vector<std::string_view> odd(std::begin(takenOneByOne), std::end(takenOneByOne));
    odd.insert(odd.end(), std::begin(refused), std::end(refused));
    odd.insert(odd.end(), std::begin(notUtf8), std::end(notUtf8));
    std::mt19937 random(3225);
    for (int round = 0; round < 4000; ++round) {
        std::string piece = round % 2 == 0 ? "" : "\xEF\xBB\xBF";
        const std::size_t size = random() % (round % 20 == 0 ? 4000 : 200);
        for (bool inAscii = random() % 2 == 0; piece.size() < size; inAscii = !inAscii)
            for (auto run = random() % 40; run > 0; --run)
                piece += inAscii ? ascii[random() % std::size(ascii)]
                                 : others[random() % std::size(others)];
        if (round % 3 != 0)
            piece.insert(random() % (piece.size() + 1), odd[random() % odd.size()]);
        // Reading on from a place, as after a stop.
        const std::size_t from = round % 4 < 2 ? 0 : random() % (piece.size() + 1);
        const Converted expected = convert(Utf8Conversion::Scalar, piece, from);
        for (const Utf8Conversion c : blocks)
            EXPECT_EQ(convert(c, piece, from), expected)
                << "conversion " << static_cast<int>(c) << ", round " << round;
    }
}

// Real code page 437 art is never valid UTF-8 for long: whichever conversion reads it, every
// file of the corpus is shown as its own bytes, in code page 437, but for one written in UTF-8
// whose ´ code page 437 lacks, shown as its characters in Windows-1252.
TEST(Utf8ToCp437, EveryConversionShowsTheCorpusAsItsBytes)
{
    const std::optional<std::filesystem::path> folder = corpusFolder();
    if (!folder)
        GTEST_SKIP() << "no shared corpus of real files beside the repository "
                        "(../shared/corpus/files): not checked";
    for (const Utf8Conversion c : supportedConversions()) {
        const UsingConversion chosen(c);
        for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
            const Document doc = documentOf(readBytes(entry.path()));
            const ExpectedCorpusView expected = expectedCorpusView(entry.path());
            EXPECT_EQ(doc.text(), expected.view.text)
                << entry.path() << ", conversion " << static_cast<int>(c);
            EXPECT_EQ(doc.codePage(), expected.page) << entry.path();
        }
    }
}

} // namespace
} // namespace ostrane
