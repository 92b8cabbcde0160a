// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace ostrane {

// The full path that a running program's file has now, from its /proc/<pid>/exe link: when
// the file was replaced since the program started, the path of the file in its place. Empty
// when no program file is left at that path, or the system does not tell.
std::string programFileBehind(const std::string& exeLink);

// The same for this program (/proc/self/exe); where there is no /proc, the path it was started
// by, made absolute.
std::string ownExecutablePath();

// Runs the program named by the first argument, found through PATH, with the other arguments,
// directly (no shell), and waits for it to end. True when it ran and exited with code 0.
bool runProgram(const std::vector<std::string>& arguments);

} // namespace ostrane
