// Writes the generated release-note text the benchmarks use, for the scripts.
//
//   bench_make_text FILE MIB crlf|lf
#include "BenchText.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[3], "crlf") != 0 && std::strcmp(argv[3], "lf") != 0)) {
        std::fprintf(stderr, "usage: %s FILE MIB crlf|lf\n", argv[0]);
        return 2;
    }
    const std::size_t size = std::stoul(argv[2]) << 20;
    ostrane::bench::writeNfoText(argv[1], size,
                                 std::strcmp(argv[3], "crlf") == 0 ? ostrane::bench::LineEnds::CrLf
                                                                   : ostrane::bench::LineEnds::Lf);
    return 0;
}
