// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ostrane {
namespace {

TEST(Words, LettersOfTheCodePageMakeWords)
{
    for (int byte = 0; byte < 256; ++byte) {
        const bool ascii = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
            || (byte >= 'a' && byte <= 'z') || byte == '_';
        // Code page 437: the accented letters 0x80–0xA5 and ß (0xE1); the rest of the high half
        // is not.
        const bool dos = ascii || (byte >= 0x80 && byte <= 0xA5) || byte == 0xE1;
        EXPECT_EQ(isWordByte(CodePage::Cp437, static_cast<unsigned char>(byte)), dos)
            << "byte " << byte;
        // Windows-1252: À-ÿ but × ÷, and Š Œ Ž š œ ž Ÿ.
        const bool windows = ascii || (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7)
            || std::string_view("\x8A\x8C\x8E\x9A\x9C\x9E\x9F").find(static_cast<char>(byte))
                != std::string_view::npos;
        EXPECT_EQ(isWordByte(CodePage::Windows1252, static_cast<unsigned char>(byte)), windows)
            << "byte " << byte;
    }
}

TEST(Words, ADoubleClickSelectsAWordOrARunOfOnePictureByte)
{
    // A hex escape ends where its literal ends: these lines keep their literals side by side.
    // clang-format off
    const std::string text = "Stra\xE1" "e r\x82sum\x82 \xA4\xA0o\r\n\xC9\xCD\xCD\xCD\xBB  x";
    const struct {
        const char* name;
        std::size_t offset;
        std::string selected;
    } cases[] = {
        {"word with sharp s", 2, "Stra\xE1" "e"},
        {"sharp s itself", 4, "Stra\xE1" "e"},
        {"accented word", 7, "r\x82sum\x82"},
        {"word of 0xA0-0xA5", 15, "\xA4\xA0o"},
        {"blank", 6, " "},
        {"run of double lines", 21, "\xCD\xCD\xCD"},
        {"corner alone", 19, "\xC9"},
        {"two blanks", 24, "  "},
        {"last byte", 26, "x"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Span word = wordAt(text, c.offset, CodePage::Cp437);
        EXPECT_EQ(text.substr(word.start, word.end - word.start), c.selected) << c.name;
    }
    for (const std::size_t offset :
         {std::size_t{17}, std::size_t{18}, text.size(), std::size_t{999}}) {
        const Span none = wordAt(text, offset, CodePage::Cp437);
        EXPECT_EQ(none.start, none.end) << "offset " << offset;
    }
}

TEST(Words, AnApostropheBetweenLettersIsPartOfTheWord)
{
    // ’ is 0x00 in code page 437 text and 0x92 in Windows-1252's.
    const struct {
        const char* name;
        CodePage page;
        std::string text;
        std::size_t offset;
        std::string selected;
    } cases[] = {
        {"inside a word", CodePage::Cp437, std::string("You\0ll see", 11), 1,
         std::string("You\0ll", 6)},
        {"the apostrophe itself", CodePage::Cp437, std::string("isn\0t", 5), 3,
         std::string("isn\0t", 5)},
        {"closing a word", CodePage::Cp437, std::string("Jones\0 ", 7), 1, "Jones"},
        {"Windows text", CodePage::Windows1252, "l\x92\xE9t\xE9 \x92", 4, "l\x92\xE9t\xE9"},
        {"Windows text, a lone apostrophe", CodePage::Windows1252, "l\x92\xE9t\xE9 \x92", 6,
         "\x92"},
        {"code page 437's Æ in Windows text is ’", CodePage::Windows1252, "You\x92ll", 0,
         "You\x92ll"},
        {"0x92 is a letter of code page 437", CodePage::Cp437, "\x92\x92 x", 0, "\x92\x92"},
    };
    for (const auto& c : cases) {
        const Span word = wordAt(c.text, c.offset, c.page);
        EXPECT_EQ(c.text.substr(word.start, word.end - word.start), c.selected) << c.name;
    }
}

} // namespace
} // namespace ostrane
