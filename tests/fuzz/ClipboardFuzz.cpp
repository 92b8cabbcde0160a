// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// libFuzzer target for the copy conversion: any bytes give UTF-8 and UTF-16 of exactly the
// announced sizes, both the characters every byte but CR shows in the code page, and CR left out
// (README: Fuzzing).
#include "text/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the code page; the rest is view text.
    const auto page = data[0] % 2 ? ostrane::CodePage::Windows1252 : ostrane::CodePage::Cp437;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Memory of exactly the announced sizes, so that writing past them is caught.
    const std::size_t utf8Size = ostrane::utf8Size(bytes, page);
    const auto utf8 = std::make_unique<char[]>(utf8Size);
    const std::size_t utf16Size = ostrane::utf16Size(bytes);
    const auto utf16 = std::make_unique<char16_t[]>(utf16Size);
    ostrane::toUtf8(bytes, page, utf8.get());
    ostrane::toUtf16(bytes, page, utf16.get());

    // Decoding the UTF-8 gives the UTF-16, and each unit is its byte's character.
    std::size_t at = 0, unit = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r')
            continue;
        check(at < utf8Size && unit < utf16Size);
        const auto lead = static_cast<unsigned char>(utf8[at]);
        char32_t c;
        if (lead < 0x80) {
            c = lead;
            at += 1;
        } else if (lead >> 5 == 0x6) {
            c = (char32_t(lead & 0x1F) << 6) | (utf8[at + 1] & 0x3F);
            at += 2;
        } else {
            check(lead >> 4 == 0xE);
            c = (char32_t(lead & 0x0F) << 12) | (char32_t(utf8[at + 1] & 0x3F) << 6)
                | (utf8[at + 2] & 0x3F);
            at += 3;
        }
        check(at <= utf8Size);
        check(c == utf16[unit++]);
        const char ch = bytes[i];
        const bool kept = ch == '\n' || ch == '\t';
        check(c
              == (kept ? char32_t(static_cast<unsigned char>(ch))
                       : ostrane::unicodeOf(page, static_cast<unsigned char>(ch))));
    }
    check(at == utf8Size && unit == utf16Size);
    return 0;
}
