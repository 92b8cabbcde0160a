// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "text/Sauce.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives the tests temporary folders, raw file bytes, a child process without /proc, and the view
// text to expect for a file. expectedCorpusView reads a file with readBytes and hands the bytes to
// expectedViewOf, which builds its answer without going through Document. Failures of the set-up
// throw, while an absent corpus or a refused namespace gives an empty optional that the caller can
// act on.
TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrane-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The overload taking an error code is used because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushing brings write errors out here; a file that could not be opened fails here too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

std::optional<int> withoutProc(const std::function<int()>& child)
{
    // Just above the 0 to 125 allowed to the child, so the two cannot be confused.
    constexpr int kNoNamespace = 126;
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start a child process");
    if (pid == 0) {
        // The order matters: the new namespace first, then private mounts, so that covering /proc
        // does not reach the parent's.
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0
            || ::access("/proc/self", F_OK) == 0)
            ::_exit(kNoNamespace);
        ::_exit(child());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        throw std::runtime_error("the child process without /proc did not end by itself");
    if (WEXITSTATUS(status) == kNoNamespace)
        return std::nullopt;
    return WEXITSTATUS(status);
}

std::optional<std::filesystem::path> corpusFolder()
{
    const char* set = std::getenv("OSTRANE_CORPUS");
    const std::filesystem::path folder = set && *set ? set : OSTRANE_DEFAULT_CORPUS;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ostrane::Document documentOf(std::string_view bytes, std::size_t capacity)
{
    return ostrane::Document::fromFileBytes(bytes, capacity);
}

ExpectedView expectedViewOf(std::string_view bytes)
{
    ExpectedView e;
    bytes.remove_suffix(ostrane::trailerOf(bytes).size);
    std::uint64_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            // At the last byte this is an empty view, as substr accepts a position equal to the
            // size.
            const std::string_view after = bytes.substr(i + 1);
            if (ch == '\r' && after.starts_with('\n'))
                ++i;
            else if (ch == '\r' && after.starts_with("\r\n"))
                i += 2;
            e.text += "\r\n";
            e.lineStarts.push_back(e.text.size());
            e.width = std::max(e.width, column);
            column = 0;
            continue;
        }
        e.text += ch == '\0' ? ' ' : ch;
        // A tab at column 3 leads to 8, and one at 8 leads to 16.
        column = ch == '\t' ? (column / 8 + 1) * 8 : column + 1;
    }
    // The last line has no break to count it in the loop.
    e.width = std::max(e.width, column);
    return e;
}

ExpectedCorpusView expectedCorpusView(const std::filesystem::path& file)
{
    std::string raw = readBytes(file);
    if (file.filename() != "x84-top-jo-elk.asc")
        return {expectedViewOf(raw)};
    // The search resumes on the replaced byte, which cannot begin another match.
    for (std::size_t at = raw.find("\xC2\xB4"); at != std::string::npos;
         at = raw.find("\xC2\xB4", at))
        raw.replace(at, 2, "\xB4");
    return {expectedViewOf(raw), ostrane::CodePage::Windows1252};
}

double processStatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon keeps a field from matching a longer name that begins alike.
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) * 1024.0;
    return -1;
}
