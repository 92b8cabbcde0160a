// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/FileUri.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace ostrane {

std::string fileUri(const std::string& path)
{
    std::filesystem::path absolute = path;
    if (absolute.is_relative()) {
        std::error_code error;
        // On failure current_path returns an empty path and sets the error, so the joined path is
        // dropped below.
        absolute = std::filesystem::current_path(error) / absolute;
        if (error)
            return {};
    }
    constexpr std::string_view kKept = "!$&'()*+,-./:=@_~";
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    // Normalising works on the text alone: the file need not exist, and links are not followed, so
    // "/a/link/../b" gives "/a/b".
    for (const char c : absolute.lexically_normal().string()) {
        // Unsigned, so that the shift below stays within 0 to 15: byte 0xC3 gives 12 and 3,
        // written "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || kKept.find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

} // namespace ostrane
