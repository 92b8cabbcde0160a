// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Links.h"

#include <algorithm>
#include <cstring>

namespace ostrane {

namespace {

// No address is longer; a line of address bytes is not read further either way.
constexpr std::size_t kReach = 2048;

bool alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The bytes an address may hold: RFC 3986's, but the apostrophe, which quotes an address in
// text far more often than it belongs to one.
bool addressByte(char c)
{
    return alnum(c) || (c != '\0' && std::strchr("-._~:/?#[]@!$&()*+,;=%", c));
}

bool mailByte(char c)
{
    return alnum(c) || (c != '\0' && std::strchr("._%+-", c));
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != prefix[i])
            return false;
    }
    return true;
}

// The run of bytes around `offset` that `belongs` accepts, at most kReach each way.
template <class Belongs>
std::pair<std::size_t, std::size_t> runAround(std::string_view line, std::size_t offset,
                                              Belongs belongs)
{
    std::size_t start = offset;
    while (start > 0 && offset - start < kReach && belongs(line[start - 1]))
        --start;
    std::size_t end = offset + 1;
    while (end < line.size() && end - offset < kReach && belongs(line[end]))
        ++end;
    return {start, end};
}

// The end of the address [start, end): punctuation that ends a sentence, and a closing bracket
// that opens nowhere in the address, are left out.
std::size_t addressEnd(std::string_view line, std::size_t start, std::size_t end)
{
    while (end > start) {
        const std::string_view address = line.substr(start, end - start);
        const auto unopened = [&](char open, char close) {
            return address.back() == close
                && std::count(address.begin(), address.end(), open)
                < std::count(address.begin(), address.end(), close);
        };
        if (!std::strchr(".,;:!?", address.back()) && !unopened('(', ')') && !unopened('[', ']'))
            break;
        --end;
    }
    return end;
}

std::optional<Link> webLinkAt(std::string_view line, std::size_t offset)
{
    const auto [start, runEnd] = runAround(line, offset, addressByte);
    for (std::size_t at = start; at <= offset; ++at) {
        if (at > start && (alnum(line[at - 1]) || std::strchr(".-@", line[at - 1])))
            continue; // inside a word
        const std::string_view rest = line.substr(at, runEnd - at);
        std::size_t prefix = 0;
        for (const std::string_view scheme : {"http://", "https://", "ftp://", "www."})
            if (startsWith(rest, scheme))
                prefix = scheme.size();
        if (prefix == 0)
            continue;
        const std::size_t end = addressEnd(line, at, runEnd);
        if (end <= offset || end - at <= prefix || (prefix == 4 && !alnum(line[at + 4])))
            return std::nullopt;
        const std::string text(line.substr(at, end - at));
        return Link{at, end, prefix == 4 ? "http://" + text : text};
    }
    return std::nullopt;
}

std::optional<Link> mailLinkAt(std::string_view line, std::size_t offset)
{
    auto [start, end] = runAround(line, offset, [](char c) { return mailByte(c) || c == '@'; });
    while (end > offset + 1 && std::strchr(".-", line[end - 1]))
        --end;
    const std::string_view run = line.substr(start, end - start);
    const std::size_t at = run.find('@');
    if (at == std::string_view::npos || at == 0 || run.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view host = run.substr(at + 1);
    const std::size_t dot = host.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || host.size() - dot < 3
        || !std::all_of(host.begin() + static_cast<std::ptrdiff_t>(dot) + 1, host.end(),
                        [](char c) { return alnum(c) && !(c >= '0' && c <= '9'); }))
        return std::nullopt;
    if (offset >= end)
        return std::nullopt;
    return Link{start, end, "mailto:" + std::string(run)};
}

} // namespace

std::optional<Link> linkAt(std::string_view line, std::size_t offset)
{
    if (offset >= line.size() || !addressByte(line[offset]))
        return std::nullopt;
    if (std::optional<Link> web = webLinkAt(line, offset))
        return web;
    if (mailByte(line[offset]) || line[offset] == '@')
        return mailLinkAt(line, offset);
    return std::nullopt;
}

} // namespace ostrane
