// Writes the generated release-note text the benchmarks use, for the scripts.
//
//   bench_make_text FILE SIZE crlf|lf     (SIZE in MiB, or in KiB with a K after it: 6K)
#include "BenchText.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[3], "crlf") != 0 && std::strcmp(argv[3], "lf") != 0)) {
        std::fprintf(stderr, "usage: %s FILE SIZE crlf|lf  (SIZE in MiB, or KiB as 6K)\n", argv[0]);
        return 2;
    }
    std::size_t digits = 0;
    const std::size_t count = std::stoul(argv[2], &digits);
    const std::size_t size = count << (std::strcmp(argv[2] + digits, "K") == 0 ? 10 : 20);
    ostrane::bench::writeNfoText(argv[1], size,
                                 std::strcmp(argv[3], "crlf") == 0 ? ostrane::bench::LineEnds::CrLf
                                                                   : ostrane::bench::LineEnds::Lf);
    return 0;
}
