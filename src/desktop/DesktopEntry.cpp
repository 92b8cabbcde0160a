// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "desktop/DesktopEntry.h"

#include "AppInfo.h"

#include <string_view>

namespace ostrane {

namespace {

// Characters that the Desktop Entry Specification reserves in Exec: an argument holding one
// must be quoted.
bool isReserved(char c)
{
    return std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos
        || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// One Exec argument: quoted when it needs to be; '%' doubled, since a lone one starts a field
// code even inside quotes.
std::string execArgument(std::string_view argument)
{
    bool quote = argument.empty();
    for (const char c : argument)
        quote = quote || isReserved(c);
    std::string out;
    if (quote)
        out += '"';
    for (const char c : argument) {
        if (c == '%')
            out += '%';
        else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

// A string value as the entry file holds it: the file's own escapes apply before Exec's
// quoting is read, so backslashes double again and line breaks and tabs become escapes.
std::string escapedValue(std::string_view value)
{
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string desktopExec(const std::string& executable)
{
    return escapedValue(execArgument(executable) + " %f");
}

std::string desktopEntry(const std::string& executable)
{
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + std::string(kApplicationTitle) + "\n";
    entry += "Comment=Viewer de fichiers NFO et DIZ\n";
    entry += "Icon=" + std::string(kDesktopId) + "\n";
    entry += "Exec=" + desktopExec(executable) + "\n";
    entry += "Terminal=false\n";
    entry += "MimeType=" + std::string(kNfoMimeType) + ";\n";
    entry += "Categories=Utility;TextTools;\n";
    entry += "Keywords=NFO;DIZ;DOS;ASCII;CP437;\n";
    return entry;
}

} // namespace ostrane
