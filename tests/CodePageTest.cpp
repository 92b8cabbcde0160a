#include "text/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace ostrane {
namespace {

bool undefinedInWindows1252(int byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

TEST(CodePage, Windows1252AgreesWithGlibcFromTheSpaceOn)
{
    const iconv_t converter = iconv_open("UTF-32LE", "WINDOWS-1252");
    if (converter == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "glibc has no WINDOWS-1252 converter here (glibc-gconv modules missing)";
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F || undefinedInWindows1252(byte))
            continue;
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* from = &in;
        char* to = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &from, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1))
            << "byte " << byte;
        const char32_t expected = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16
            | char32_t(out[3]) << 24;
        EXPECT_EQ(unicodeOf(CodePage::Windows1252, static_cast<unsigned char>(byte)), expected)
            << "byte " << byte;
    }
    iconv_close(converter);
}

TEST(CodePage, EachCharacterGoesBackToItsByte)
{
    for (const CodePage page : {CodePage::Cp437, CodePage::Windows1252}) {
        for (int byte = page == CodePage::Cp437 ? 0 : 1; byte < 256; ++byte) {
            if (page == CodePage::Windows1252 && undefinedInWindows1252(byte))
                continue;
            const char32_t c = unicodeOf(page, static_cast<unsigned char>(byte));
            const int back = byteOf(page, c);
            ASSERT_GE(back, 0) << "byte " << byte;
            EXPECT_EQ(unicodeOf(page, static_cast<unsigned char>(back)), c) << "byte " << byte;
        }
    }
    // The controls show code page 437's pictures in both; what neither has gets no byte.
    EXPECT_EQ(unicodeOf(CodePage::Windows1252, 0x01), U'☺');
    EXPECT_EQ(unicodeOf(CodePage::Windows1252, 0x81), U'ü');
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'ü'), 0xFC);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'¶'), 0xB6);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'•'), 0x95);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'☺'), 0x01);
    EXPECT_EQ(byteOf(CodePage::Cp437, U'¶'), 0x14);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'─'), -1);
    EXPECT_EQ(byteOf(CodePage::Cp437, U'€'), -1);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'\0'), -1);
    // Code page 437 text keeps its free byte for ’.
    EXPECT_EQ(unicodeOf(CodePage::Cp437, 0x00), U'’');
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'’'), 0x92);
}

} // namespace
} // namespace ostrane
