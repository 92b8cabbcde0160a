// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Sauce.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrane {
namespace {

// A whole record: the text fields padded with spaces, the numbers little-endian.
std::string record(int width, int lines, int comments, unsigned char flags)
{
    // The pieces add up to 128 bytes: 7 for the name and version, 35 + 20 + 20 for the
    // space-padded texts, 8 for the date, 16 for the numbers and flags, and 22 for the last field.
    // The sizes expected below rest on that sum.
    std::string r = "SAUCE00";
    r += std::string("Bleu") + std::string(31, ' ');
    r += std::string("Pell") + std::string(16, ' ');
    r += std::string("Vard") + std::string(16, ' ');
    r += "20261217";
    // The explicit length keeps the two zero bytes, at which a plain literal would stop. Low byte
    // first, 0x40 0x1F is 0x1F40, or 8000.
    r += std::string("\x40\x1F\x00\x00", 4); // the file's size, 8000
    r += '\x01';                             // character
    r += '\x01';                             // ANSi
    r += static_cast<char>(width & 0xFF);
    r += static_cast<char>(width >> 8);
    r += static_cast<char>(lines & 0xFF);
    r += static_cast<char>(lines >> 8);
    r += std::string(4, '\0');
    r += static_cast<char>(comments);
    r += static_cast<char>(flags);
    r += "IBM VGA";
    // This field is filled with zeros instead of spaces, which is why it reads back as just "IBM
    // VGA".
    r += std::string(22 - 7, '\0');
    return r;
}

// Shortens the record as well as cleaning it: record(80, 25, 0, 0) holds 25 zero bytes, so 103 of
// its 128 remain and the number fields no longer sit at fixed places.
std::string withoutZeros(std::string bytes)
{
    std::erase(bytes, '\0');
    return bytes;
}

TEST(Sauce, FindsTheTrailerAndNothingElse)
{
    const std::string whole = record(80, 25, 0, 0);
    // One comment line is 64 bytes, here 14 of text and 50 spaces; with the 5 of "COMNT" the block
    // takes 69.
    const std::string comment = "COMNT" + std::string("drawn on a 486") + std::string(50, ' ');
    const std::string twoLines = "COMNT" + std::string(128, 'c');
    const struct {
        const char* name;
        std::string file;
        // Bytes to cut from the end of the file, counting the 0x1A and whatever follows it; 0
        // means that all of it is text.
        std::size_t trailer;
    } cases[] = {
        {"a record after the DOS end of file", "art\r\n\x1A" + whole, 129},
        {"without the 0x1A", "art\r\n" + whole, 128},
        {"with a comment block", "art\x1A" + comment + record(80, 25, 1, 0), 1 + 69 + 128},
        {"two comment lines", "art\x1A" + twoLines + record(80, 25, 2, 0), 1 + 133 + 128},
        {"zero bytes stripped", "art\x1A" + withoutZeros(whole), 1 + withoutZeros(whole).size()},
        {"stripped, with comments", "art\x1A" + comment + withoutZeros(record(80, 25, 1, 0)),
         1 + 69 + withoutZeros(record(80, 25, 1, 0)).size()},
        {"a record alone", whole, 128},
        {"a final 0x1A", "art\r\n\x1A", 1},
        {"a final 0x1A and blanks", std::string("art\x1A\r\n \t\0\0", 10), 7},
        {"0x1A and padding before the record", std::string("art\x1A\0\0", 6) + whole, 131},
        // Near misses: the text stays whole.
        {"ends in SAUCE0", "art\r\nSAUCE0", 0},
        {"the record's name too far from the end", "SAUCE00" + std::string(200, 'x'), 0},
        {"a 0x1A inside the text", "art\x1A more art", 0},
        {"the comment count points at no COMNT",
         "art\x1A" + std::string(69, 'x') + record(80, 25, 1, 0), 128},
        {"plain text", "art\r\n", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trailerOf(c.file).size, c.trailer) << c.name;
}

TEST(Sauce, ReadsTheFieldsOfAWholeRecord)
{
    const std::string comment = "COMNT" + std::string(64, 'k');
    const Trailer trailer = trailerOf("art\x1A" + comment + record(132, 50, 1, 0x03));
    // An assertion that stops the test, since the next line dereferences the optional.
    ASSERT_TRUE(trailer.sauce);
    const Sauce& sauce = *trailer.sauce;
    EXPECT_EQ(sauce.title, "Bleu" + std::string(31, ' '));
    EXPECT_EQ(sauce.date, "20261217");
    EXPECT_EQ(sauce.fileSize, 8000u);
    EXPECT_EQ(sauce.dataType, Sauce::kCharacter);
    EXPECT_EQ(sauce.columns(), 132);
    EXPECT_EQ(sauce.tInfo2, 50);
    EXPECT_TRUE(sauce.iceColors());
    EXPECT_EQ(sauce.tInfoS, "IBM VGA");
    EXPECT_EQ(sauce.comments, std::vector<std::string>{std::string(64, 'k')});

    // 0x03 above and 0x02 here differ in the lowest bit alone, so that bit decides the answer.
    EXPECT_FALSE(trailerOf(record(80, 25, 0, 0x02)).sauce->iceColors());
    EXPECT_EQ(trailerOf(record(0, 25, 0, 0)).sauce->columns(), std::nullopt);
    // Stripped of its zero bytes, the record's numbers are lost.
    EXPECT_FALSE(trailerOf(withoutZeros(record(80, 25, 0, 0))).sauce);
}

} // namespace
} // namespace ostrane
