// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "desktop/LaunchPath.h"

#include "files/AtomicFile.h"
#include "text/Utf8.h"

#include <string_view>
#include <unistd.h>

namespace ostrane {

namespace {

// The length of the UTF-8 character at the start of `text` when it is well formed and not a
// control (C0, DEL or C1); 0 otherwise.
std::size_t printableCharacter(std::string_view text)
{
    const Utf8Char c = decodeUtf8(text);
    const bool control = c.character < 0x20 || (c.character >= 0x7F && c.character < 0xA0);
    return control ? 0 : c.length;
}

bool isQuotablePath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    while (!path.empty()) {
        const std::size_t length = printableCharacter(path);
        if (length == 0 || path.front() == '%')
            return false;
        path.remove_prefix(length);
    }
    return true;
}

bool makeLink(const std::string& link, const std::string& target)
{
    const std::size_t slash = link.find_last_of('/');
    return slash != std::string::npos && slash > 0 && makeFolders(link.substr(0, slash))
        && replaceSymbolicLink(link, target);
}

} // namespace

bool isPlainPath(const std::string& path)
{
    constexpr std::string_view kPlainAscii = "/._+,=@:-";
    std::string_view rest = path;
    if (rest.empty() || rest.front() != '/')
        return false;
    while (!rest.empty()) {
        const std::size_t length = printableCharacter(rest);
        const char c = rest.front();
        const bool plain = length > 1 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || kPlainAscii.find(c) != std::string_view::npos;
        if (length == 0 || !plain)
            return false;
        rest.remove_prefix(length);
    }
    return true;
}

std::string launchPath(const std::string& executable, const std::string& link)
{
    if (isPlainPath(executable)) {
        // A link left by a close from a place that needed one would point at an older program.
        ::unlink(link.c_str());
        return executable;
    }
    if (isQuotablePath(link) && makeLink(link, executable))
        return link;
    return isQuotablePath(executable) ? executable : std::string();
}

} // namespace ostrane
