// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace ostrane {

// The desktop's established type for release notes and file descriptions (.nfo, .diz).
inline constexpr char kNfoMimeType[] = "text/x-nfo";

// The Exec value, as written in the entry file, that starts `executable` with the file to open
// as its first argument. The path is quoted and escaped by the Desktop Entry rules, so that
// any path comes back as it was: blanks, quotes, '$', '%', '`', backslashes, line breaks.
std::string desktopExec(const std::string& executable);

// The desktop entry (the whole file) that opens release notes with `executable`: name "Ostrane",
// the program's icon, and the text/x-nfo type. The installed entry (res/<desktop id>.desktop.in)
// says the same.
std::string desktopEntry(const std::string& executable);

} // namespace ostrane
