// libFuzzer target for the text core: any bytes, handed over in pieces of any sizes, give the
// view text, line starts, width and tab columns that the plain rules give (README: Fuzzing).
#include "TestFiles.h"
#include "text/Document.h"
#include "text/Failure.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using ostrane::Document;
using ostrane::DocumentBuilder;
using ostrane::nextTabStop;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    // The first bytes choose the pieces' size and the capacity; the rest is the file.
    const std::size_t piece = 1 + data[0] % 97;
    const std::size_t capacity = data[1] < 128 ? Document::kMaxCapacity : data[2] * 16u;
    const std::string_view raw(reinterpret_cast<const char*>(data) + 3, size - 3);
    const ExpectedView expected = expectedViewOf(raw);

    DocumentBuilder builder(capacity, raw.size());
    Document doc;
    try {
        for (std::size_t at = 0; at < raw.size(); at += piece)
            if (!builder.append(raw.substr(at, piece)))
                break;
        doc = builder.finish();
    } catch (const ostrane::Failure&) {
        check(expected.text.size() > capacity);
        return 0;
    }
    check(expected.text.size() <= capacity);
    check(doc.text() == expected.text);
    check(doc.lineCount() == expected.lineStarts.size());
    check(doc.width() == expected.width);
    for (std::size_t line = 0; line < doc.lineCount(); ++line) {
        check(doc.lineStart(line) == expected.lineStarts[line]);
        const std::string_view bytes = doc.line(line);
        std::uint64_t column = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            check(doc.columnAt(line, i) == column);
            const std::uint64_t next = bytes[i] == '\t' ? nextTabStop(column) : column + 1;
            for (std::uint64_t c = column; c < next; ++c)
                check(doc.offsetAt(line, c) == i);
            column = next;
        }
        check(doc.columnAt(line, bytes.size()) == column);
        check(doc.offsetAt(line, column) == bytes.size());
    }
    return 0;
}
