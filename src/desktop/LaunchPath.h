// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace ostrane {

// True when every launcher runs the path as written in Exec, unquoted: ASCII letters, digits
// and "/._+,=@:-", and other UTF-8 characters that are not controls. Simple readers of Exec
// (xdg-open on a desktop it does not know) take its first word through the shell's `read` and
// an unquoted `which`, so blanks, quotes, backslashes and wildcards cut or change it.
bool isPlainPath(const std::string& path);

// The path that the desktop entry's Exec names to start `executable`: the executable itself
// when its path is plain; otherwise the symbolic link `link` (made or pointed at it here);
// otherwise, when the link cannot be made, the executable's own path if it can be written quoted
// (UTF-8 without controls or '%', which GLib refuses). Empty when none of these can be had.
std::string launchPath(const std::string& executable, const std::string& link);

} // namespace ostrane
