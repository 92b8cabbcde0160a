// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

// Shared by the tests and the benchmarks (the ostrane_test_support library).

#include "text/Document.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when this goes.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    // Writes `bytes` to the file `name` in the folder and returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string path(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folder of real code page 437 files: $OSTRANE_CORPUS, else the one beside the source
// tree; nothing when it is not there.
std::optional<std::filesystem::path> corpusFolder();

std::string readBytes(const std::filesystem::path& file);

// Runs `child` in a child process that sees no /proc, covered by an empty folder in a mount
// namespace of its own, as in containers and chroots, and gives what it returns (0 to 125);
// nothing where no such namespace can be made (it takes root).
std::optional<int> withoutProc(const std::function<int()>& child);

// A memory figure of this process from /proc/self/status (VmRSS, VmHWM, VmSize...), in bytes;
// -1 when it has none.
double processStatusBytes(const char* field);

// The view text of a file holding `bytes`.
ostrane::Document documentOf(std::string_view bytes,
                             std::size_t capacity = ostrane::Document::kMaxCapacity);

// What the view must hold for a file's bytes read as code page 437, worked out a byte at a time:
// the bytes before the trailer (trailerOf, which its own table checks), a zero byte as a space,
// every line break (CR LF, CR CR LF, LF or CR) as CR LF, where each line starts, and the
// widest line in columns, a tab reaching the next multiple of 8.
struct ExpectedView {
    std::string text;
    std::vector<std::size_t> lineStarts{0};
    std::uint64_t width = 0;
};
ExpectedView expectedViewOf(std::string_view bytes);

// What the view must hold for a file of the corpus, and in which code page: expectedViewOf its
// bytes, in code page 437, but for the one file written in UTF-8 whose ´ code page 437 lacks,
// which is shown in Windows-1252.
struct ExpectedCorpusView {
    ExpectedView view;
    ostrane::CodePage page = ostrane::CodePage::Cp437;
};
ExpectedCorpusView expectedCorpusView(const std::filesystem::path& file);
