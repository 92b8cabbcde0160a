// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "desktop/MimeAppsList.h"

#include "text/Trimmed.h"

namespace ostrane {

namespace {

// The key of a "key=value" line (blanks around '=' do not count), empty for any other line.
std::string_view keyOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    // A commented-out default such as "#text/x-nfo=a.desktop" has no key here, so it is neither
    // replaced nor taken for the group's last entry.
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
        return {};
    return trimmed(line.substr(0, equals));
}

} // namespace

std::string withDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view desktopFile)
{
    const std::string entry = std::string(mimeType) + "=" + std::string(desktopFile);
    std::string out;
    // An added entry needs at most 26 bytes more than its own text: the 22 of the header and up to
    // four newlines.
    out.reserve(list.size() + entry.size() + 32);
    bool inGroup = false;
    bool replaced = false;
    // Where a missing line goes: after the group's last key, or after its header.
    std::size_t insertAt = std::string::npos;

    std::size_t pos = 0;
    while (pos < list.size()) {
        const std::size_t end = list.find('\n', pos);
        const bool newline = end != std::string_view::npos;
        const std::string_view line = list.substr(pos,
                                                  newline ? end - pos : std::string_view::npos);
        pos = newline ? end + 1 : list.size();
        const std::string_view bare = trimmed(line);

        if (!bare.empty() && bare.front() == '[') {
            // Any other header ends the group, so the same type under another group is left alone.
            inGroup = bare == "[Default Applications]";
        } else if (inGroup && keyOf(bare) == mimeType) {
            // The whole old value goes, even a list of several applications; the line keeps its
            // own ending, "\r\n", "\n" or none.
            out += entry;
            if (!line.empty() && line.back() == '\r')
                out += '\r';
            if (newline)
                out += '\n';
            replaced = true;
            insertAt = out.size();
            continue;
        }
        out += line;
        if (newline)
            out += '\n';
        // Blank lines and comments do not move the point: in "[Default
        // Applications]\na=b\n\n[X]\n" it stays at 27, before the blank line that sets off the
        // next group.
        if (inGroup && !bare.empty() && (bare.front() == '[' || !keyOf(bare).empty()))
            insertAt = out.size();
    }
    if (replaced)
        return out;

    std::string addition = entry + "\n";
    if (insertAt == std::string::npos) {
        addition = "[Default Applications]\n" + addition;
        insertAt = out.size();
        // One blank line sets the new group off from what precedes it. Text ending in "x=y"
        // without a newline gets two: this one, and the one below that ends its line.
        if (!out.empty() && !out.ends_with("\n\n"))
            addition = "\n" + addition;
    }
    // Without this, an entry added after an unterminated last line would run on from it.
    if (insertAt > 0 && out[insertAt - 1] != '\n')
        addition = "\n" + addition;
    out.insert(insertAt, addition);
    return out;
}

} // namespace ostrane
