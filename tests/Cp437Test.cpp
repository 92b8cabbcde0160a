#include "text/Cp437.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace ostrane {
namespace {

TEST(Cp437, ControlBytesShowTheirPictures)
{
    // The pictures of 0x01-0x1F and 0x7F are the code page's own, not in any converter.
    // clang-format off
    const char32_t pictures[] = {
        U'\0', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', // 00
        U'◘',  U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼', // 08
        U'►',  U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', // 10
        U'↑',  U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼', // 18
    };
    // clang-format on
    for (int byte = 0; byte < 0x20; ++byte)
        EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(byte)), pictures[byte])
            << "byte " << byte;
    EXPECT_EQ(cp437ToUnicode(0x7F), U'⌂');
}

TEST(Cp437, AgreesWithGlibcFromTheSpaceOn)
{
    // glibc's converter, written apart from this program, for every byte it shows as itself.
    const iconv_t converter = iconv_open("UTF-32LE", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "no CP437 converter here to compare with (glibc's is a gconv module, "
                        "IBM437.so, which some systems leave out)";
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F)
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
        EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
    iconv_close(converter);
}

TEST(Cp437, EveryByteHasItsOwnCharacter)
{
    std::u32string seen;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = cp437ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(seen.find(c), std::u32string::npos) << "byte " << byte;
        seen += c;
        // And each character its byte back.
        EXPECT_EQ(cp437ByteOf(c), byte) << "byte " << byte;
    }
    EXPECT_EQ(cp437ByteOf(U'\u20AC'), 0); // €
}

// The conversions into memory of exactly the size they announce, as the clipboard allocates it.
std::string utf8Of(std::string_view bytes)
{
    std::string out(utf8Size(bytes), '\0');
    cp437ToUtf8(bytes, out.data());
    return out;
}

std::u16string utf16Of(std::string_view bytes)
{
    std::u16string out(utf16Size(bytes), u'\0');
    cp437ToUtf16(bytes, out.data());
    return out;
}

TEST(Cp437, CopiesAreExactUtf8AndUtf16)
{
    const struct {
        std::string_view bytes;
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {"\xC9\xCD\xBB Caf\x82 \x01\t\xDB\xB0\r\n\xC8\xCD\xBC", "╔═╗ Café ☺\t█░\n╚═╝",
         u"╔═╗ Café ☺\t█░\n╚═╝"},
        // The view's line breaks are CR LF; Linux programs want LF alone.
        {"a\r\n\r\nb\r\n", "a\n\nb\n", u"a\n\nb\n"},
        {"", "", u""},
        {"plain ASCII", "plain ASCII", u"plain ASCII"},
        {"\x80\xFF\x7F", "Ç\u00A0⌂", u"Ç\u00A0⌂"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Of(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(utf16Of(c.bytes), c.utf16) << c.bytes;
    }
    // Every byte on its own but CR: one to three UTF-8 bytes, one UTF-16 unit, the same
    // character.
    EXPECT_EQ(utf8Of("\r"), "");
    EXPECT_EQ(utf16Of("\r"), u"");
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == '\r')
            continue;
        const std::string one(1, static_cast<char>(byte));
        const std::u16string unit = utf16Of(one);
        ASSERT_EQ(unit.size(), 1u);
        const bool kept = byte == '\t' || byte == '\n';
        EXPECT_EQ(char32_t(unit[0]), kept ? char32_t(byte) : cp437ToUnicode(one[0])) << byte;
        const std::size_t size = utf8Size(one);
        EXPECT_EQ(size, unit[0] < 0x80 ? 1u : unit[0] < 0x800 ? 2u : 3u) << byte;
    }
}

} // namespace
} // namespace ostrane
