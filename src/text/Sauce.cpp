// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Sauce.h"

namespace ostrane {

namespace {

constexpr std::size_t kRecord = 128;
constexpr std::size_t kCommentLine = 64;
constexpr std::string_view kId = "SAUCE00";
constexpr std::string_view kComments = "COMNT";
constexpr char kEndOfFile = '\x1A';

// Reads `count` bytes, at most 4, from the highest down: 0x50 0x00 gives 0, then 80. The cast
// keeps bytes from 0x80 on from being sign-extended.
std::uint32_t little(std::string_view bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Needs all 128 bytes of the record. The count of comment lines, at byte 104, is left to
// trailerOf.
Sauce fieldsOf(std::string_view record)
{
    Sauce sauce;
    sauce.title = record.substr(7, 35);
    sauce.author = record.substr(42, 20);
    sauce.group = record.substr(62, 20);
    sauce.date = record.substr(82, 8);
    sauce.fileSize = little(record, 90, 4);
    sauce.dataType = static_cast<std::uint8_t>(record[94]);
    sauce.fileType = static_cast<std::uint8_t>(record[95]);
    sauce.tInfo1 = static_cast<std::uint16_t>(little(record, 96, 2));
    sauce.tInfo2 = static_cast<std::uint16_t>(little(record, 98, 2));
    sauce.tInfo3 = static_cast<std::uint16_t>(little(record, 100, 2));
    sauce.tInfo4 = static_cast<std::uint16_t>(little(record, 102, 2));
    sauce.flags = static_cast<std::uint8_t>(record[105]);
    const std::string_view font = record.substr(106, 22);
    // Without a zero byte, find gives npos and all 22 bytes are kept.
    sauce.tInfoS = font.substr(0, font.find('\0'));
    return sauce;
}

bool blank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\0';
}

} // namespace

std::optional<int> Sauce::columns() const
{
    constexpr std::uint8_t kBinaryText = 5;
    constexpr std::uint8_t kXBin = 6;
    if ((dataType == kCharacter || dataType == kXBin) && tInfo1 != 0)
        return tInfo1;
    if (dataType == kBinaryText && fileType != 0)
        return fileType * 2; // the type holds half the width
    return std::nullopt;
}

// `end` starts at the end of `tail` and only moves back, over the record, its comments and the
// 0x1A; what lies past it is the trailer.
Trailer trailerOf(std::string_view tail)
{
    Trailer trailer;
    std::size_t end = tail.size();
    const std::size_t id = tail.rfind(kId);
    // An id further from the end than a record's length is ordinary text.
    if (id != std::string_view::npos && tail.size() - id <= kRecord) {
        end = id;
        std::size_t commentsAt = std::string_view::npos;
        if (tail.size() - id == kRecord) {
            trailer.sauce = fieldsOf(tail.substr(id));
            const std::size_t lines = static_cast<unsigned char>(tail[id + 104]);
            const std::size_t block = kComments.size() + lines * kCommentLine;
            // Two lines make a block of 5 + 128 = 133 bytes before the id. Comparing with `id`
            // first keeps the subtraction from wrapping, and a count with no header at that place
            // is ignored.
            if (lines > 0 && block <= id && tail.substr(id - block, kComments.size()) == kComments)
                commentsAt = id - block;
        } else {
            // The count of lines may be among the bytes stripped: the last block header
            // within reach, whose lines end where the record starts.
            const std::size_t reach = kComments.size() + 255 * kCommentLine;
            const std::size_t from = tail.rfind(kComments, id);
            if (from != std::string_view::npos && id - from <= reach)
                commentsAt = from;
        }
        if (commentsAt != std::string_view::npos) {
            // The lines of a stripped record are passed over, as there is no Sauce to hold them,
            // but they still count in the trailer's size.
            for (std::size_t at = commentsAt + kComments.size(); at < id; at += kCommentLine)
                if (trailer.sauce)
                    trailer.sauce->comments.emplace_back(tail.substr(at, kCommentLine));
            end = commentsAt;
        }
        if (end > 0 && tail[end - 1] == kEndOfFile)
            --end;
    }
    // The DOS end of file, past which only blanks lie.
    std::size_t last = end;
    // The scan uses its own index so that blanks with no 0x1A before them remain text. For "hi",
    // 0x1A and two line feeds, `last` stops at 3, `end` becomes 2 and the size is 3.
    while (last > 0 && blank(tail[last - 1]))
        --last;
    if (last > 0 && tail[last - 1] == kEndOfFile && tail.size() - (last - 1) <= kMaxTrailer)
        end = last - 1;
    trailer.size = tail.size() - end;
    return trailer;
}

} // namespace ostrane
