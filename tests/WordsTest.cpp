#include "text/Words.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrane {
namespace {

TEST(Words, LettersOfTheCodePageMakeWords)
{
    // The accented letters 0x80–0xA5 and ß (0xE1) are letters; the rest of the high half is not.
    for (int byte = 0; byte < 256; ++byte) {
        const bool letter = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
            || (byte >= 'a' && byte <= 'z') || byte == '_' || (byte >= 0x80 && byte <= 0xA5)
            || byte == 0xE1;
        EXPECT_EQ(isWordByte(static_cast<unsigned char>(byte)), letter) << "byte " << byte;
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
        const Span word = wordAt(text, c.offset);
        EXPECT_EQ(text.substr(word.start, word.end - word.start), c.selected) << c.name;
    }
    for (const std::size_t offset :
         {std::size_t{17}, std::size_t{18}, text.size(), std::size_t{999}}) {
        const Span none = wordAt(text, offset);
        EXPECT_EQ(none.start, none.end) << "offset " << offset;
    }
}

} // namespace
} // namespace ostrane
