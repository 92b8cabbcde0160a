// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// libFuzzer target for the ANSI art reader: any bytes, at any width, with or without iCE
// colours, give a picture whose lines hold only cells (no escape, tab or break of the file), no
// wider than the width, each byte with colours the view can draw; refused only when the text
// passes the capacity. The same bytes followed by line feeds, which add no line but let the
// reader take its quick way through what comes before them, give the same picture.
#include "text/AnsiArt.h"
#include "text/ArtColours.h"
#include "text/Failure.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using ostrane::Document;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool drawable(std::uint8_t colour)
{
    return colour <= ostrane::kSchemeBackground;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the width (0: no wrap) and iCE colours, the second the capacity.
    const std::size_t width = data[0] % 128;
    const bool ice = data[0] >= 128;
    const std::size_t capacity = data[1] < 128 ? Document::kMaxCapacity : data[1] * 64u;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string ahead = std::string(bytes) + std::string(128, '\n');
    static_cast<void>(ostrane::ansiUse(bytes));
    Document doc;
    try {
        doc = ostrane::readAnsiArt(bytes, width, ice, capacity);
    } catch (const ostrane::Failure&) {
        check(ostrane::readAnsiArt(bytes, width, ice, Document::kMaxCapacity).text().size()
              > capacity);
        check(ostrane::readAnsiArt(ahead, width, ice, Document::kMaxCapacity).text().size()
              > capacity);
        return 0;
    }
    check(ostrane::readAnsiArt(ahead, width, ice, capacity).showsSameAs(doc));
    check(doc.text().size() <= capacity);
    check(doc.text().empty() || doc.hasColours());
    for (std::size_t line = 0; line < doc.lineCount(); ++line) {
        const std::string_view cells = doc.line(line);
        check(width == 0 || cells.size() <= width);
        check(cells.find_first_of(std::string_view("\x1b\t\r\n\x1a\0", 6))
              == std::string_view::npos);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const ostrane::CellColours colours = doc.colours()[doc.lineStart(line) + i];
            check(drawable(ostrane::foregroundOf(colours))
                  && drawable(ostrane::backgroundOf(colours)));
        }
        check(line + 1 == doc.lineCount()
              || doc.text().substr(doc.lineStart(line) + cells.size(), 2) == "\r\n");
    }
    return 0;
}
