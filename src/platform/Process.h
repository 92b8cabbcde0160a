#pragma once

#include <string>
#include <vector>

namespace ostrane {

// The full path of the running program's own file, as the system reports it (/proc/self/exe).
// Empty when the system does not tell.
std::string ownExecutablePath();

// Runs the program named by the first argument, found through PATH, with the other arguments,
// directly (no shell), and waits for it to end. True when it ran and exited with code 0.
bool runProgram(const std::vector<std::string>& arguments);

} // namespace ostrane
