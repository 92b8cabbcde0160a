// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// One load of FILE the way the program does (readDocument), in a process of its own so that
// its peak resident memory (VmHWM) is the load's: prints the time, the speed, the lines and
// the peak beside the text's size.
//
//   bench_load_peak FILE
#include "TestFiles.h"
#include "files/ReadDocument.h"
#include "text/Document.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    struct stat info {};
    if (::stat(argv[1], &info) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    const double before = processStatusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const ostrane::Document document = ostrane::readDocument(argv[1]);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak = processStatusBytes("VmHWM");
    const double file = static_cast<double>(info.st_size);
    std::printf("%-28s %7.1f MiB in %7.1f ms: %7.0f MiB/s, %10zu lines, text %7.1f MiB, "
                "peak %7.1f MiB (+%.1f MiB while loading)\n",
                argv[1], file / kMiB, seconds * 1000.0, file / kMiB / seconds, document.lineCount(),
                static_cast<double>(document.text().size()) / kMiB, peak / kMiB,
                (peak - before) / kMiB);
    return 0;
}
