// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Writes the generated release-note text the benchmarks use, for the scripts; cr-only writes a
// file of nothing but CR bytes (every line empty), the most lines a file of that size can hold;
// ansi writes generated ANSI art, 80 columns wide.
//
//   bench_make_text FILE SIZE crlf|lf|cr-only|ansi     (SIZE in MiB, or in KiB with a K: 6K)
#include "BenchText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// A file of `size` CR bytes.
bool writeCarriageReturns(const char* path, std::size_t size)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const std::string block(std::size_t{1} << 20, '\r');
    bool written = true;
    for (std::size_t left = size; left > 0 && written;) {
        const std::size_t part = std::min(left, block.size());
        written = std::fwrite(block.data(), 1, part, file) == part;
        left -= part;
    }
    return std::fclose(file) == 0 && written;
}

int main(int argc, char** argv)
{
    const std::string ends = argc == 4 ? argv[3] : "";
    if (ends != "crlf" && ends != "lf" && ends != "cr-only" && ends != "ansi") {
        std::fprintf(stderr,
                     "usage: %s FILE SIZE crlf|lf|cr-only|ansi  (SIZE in MiB, or KiB as 6K)\n",
                     argv[0]);
        return 2;
    }
    std::size_t digits = 0;
    const std::size_t count = std::stoul(argv[2], &digits);
    const std::size_t size = count << (std::strcmp(argv[2] + digits, "K") == 0 ? 10 : 20);
    if (ends == "cr-only")
        return writeCarriageReturns(argv[1], size) ? 0 : 1;
    if (ends == "ansi") {
        const std::string art = ostrane::bench::makeAnsiArt(80, size);
        std::FILE* file = std::fopen(argv[1], "wb");
        const bool written = file && std::fwrite(art.data(), 1, art.size(), file) == art.size();
        return file && std::fclose(file) == 0 && written ? 0 : 1;
    }
    ostrane::bench::writeNfoText(argv[1], size,
                                 ends == "crlf" ? ostrane::bench::LineEnds::CrLf
                                                : ostrane::bench::LineEnds::Lf);
    return 0;
}
