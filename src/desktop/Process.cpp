// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "desktop/Process.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ostrane {

namespace {

std::string linkTarget(const std::string& link)
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
        if (length < 0)
            return {};
        // A result that fills the buffer may have been cut short.
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool isProgramFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

} // namespace

std::string programFileBehind(const std::string& exeLink)
{
    std::string path = linkTarget(exeLink);
    // The system marks a program file that was removed or replaced since it started; its path
    // then names the file that took its place, if any (an upgrade, a rebuild).
    constexpr std::string_view kDeleted = " (deleted)";
    struct stat running {};
    struct stat named {};
    const bool stillThere = ::stat(exeLink.c_str(), &running) == 0
        && ::stat(path.c_str(), &named) == 0 && running.st_dev == named.st_dev
        && running.st_ino == named.st_ino;
    if (!stillThere && path.ends_with(kDeleted))
        path.resize(path.size() - kDeleted.size());
    return isProgramFile(path) ? path : std::string();
}

std::string ownExecutablePath()
{
    if (std::string path = programFileBehind("/proc/self/exe"); !path.empty())
        return path;
    // Without /proc (containers, chroots): the name the program was started by, which the
    // system keeps for it, made absolute from the working folder it was started in.
    const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    char* absolute = started ? ::realpath(started, nullptr) : nullptr;
    const std::string path = absolute ? absolute : "";
    std::free(absolute);
    return isProgramFile(path) ? path : std::string();
}

bool runProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace ostrane
