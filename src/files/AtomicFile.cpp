// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrane {

namespace {

bool isFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file that `path` stands for: the end of its chain of symbolic links, which need not
// exist yet (a link to a file still to be made). The path itself when it is no link; empty for
// a chain that loops.
std::string linkedFile(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return {};
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.find_last_of('/');
        path = target.front() == '/' || slash == std::string::npos
            ? target
            : path.substr(0, slash + 1) + target;
    }
    return {};
}

// Writes `bytes` to the file open at `fd`, up to the disk, and gives it `mode`, which the umask
// changed when the file was made.
bool fill(int fd, mode_t mode, std::string_view bytes)
{
    return ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
}

// Writes `bytes` into a file of `folder` that has no name until it is whole, then names it
// `temporary`, a fresh name. False, with nothing left behind, when the file cannot be made or
// named.
bool writeUnnamed(const std::string& folder, mode_t mode, std::string_view bytes,
                  std::string& temporary)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool named = false;
    if (fill(fd, mode, bytes)) {
        // linkat cannot replace a file: the unnamed one gets a fresh name of its own first.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        std::random_device random;
        do {
            temporary = folder + ".ostrane-" + std::to_string(random());
            named = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW)
                == 0;
        } while (!named && errno == EEXIST);
    }
    const bool closed = ::close(fd) == 0;
    if (named && !closed)
        ::unlink(temporary.c_str());
    return named && closed;
}

// The same through a file named from the start, `temporary`.
bool writeNamed(const std::string& folder, mode_t mode, std::string_view bytes,
                std::string& temporary)
{
    temporary = folder + ".ostrane-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!fill(fd, mode, bytes) || ::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

bool makeFolders(const std::string& folder)
{
    if (folder.empty() || isFolder(folder))
        return !folder.empty();
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && isFolder(folder));
}

bool writeFileAtomically(const std::string& file, std::string_view bytes)
{
    // A file that is a symbolic link (as dotfile managers make them) stays one: the file it
    // points to is the one replaced.
    const std::string path = linkedFile(file);
    return !path.empty() && replaceFileAtomically(path, bytes);
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    // An existing file keeps its permissions; a new one is readable by all, as editors make them.
    struct stat old {};
    const mode_t mode = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)
        ? (old.st_mode & 07777)
        : 0644;

    // The new content goes into a file with no name until it is whole, so that a program killed
    // meanwhile leaves nothing behind; it gets a name only to be renamed at once. Where the file
    // system has no unnamed files, or the unnamed file cannot be named (it is named through
    // /proc, which containers and chroots may lack), a named one stands in.
    std::string temporary;
    if (!writeUnnamed(folder, mode, bytes, temporary)
        && !writeNamed(folder, mode, bytes, temporary))
        return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool replaceSymbolicLink(const std::string& path, const std::string& target)
{
    std::string current(target.size() + 1, '\0');
    if (::readlink(path.c_str(), current.data(), current.size())
        == static_cast<ssize_t>(target.size())) {
        current.pop_back();
        if (current == target)
            return true;
    }
    // One fixed name for the link being made, so that a close that was cut short leaves at
    // most one behind, which the next one replaces.
    const std::size_t slash = path.find_last_of('/');
    const std::string temporary = path.substr(0, slash + 1) + ".ostrane-link";
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ostrane
