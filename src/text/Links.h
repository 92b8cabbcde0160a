// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrane {

// An address in a line of text, as release notes give them.
struct Link {
    std::size_t start; // offsets in the line
    std::size_t end;
    std::string address; // what to open: http:// before www., mailto: before a mail address
};

// The address whose bytes hold the byte at `offset` of `line`: http://, https:// and ftp://
// addresses, those that begin with www., and mail addresses (name@host.domain). Trailing
// punctuation is the sentence's, not the address's. Only the bytes near `offset` are read.
std::optional<Link> linkAt(std::string_view line, std::size_t offset);

} // namespace ostrane
