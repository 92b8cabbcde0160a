// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Loading a file the way the program does (readDocument), beside two floors run in the same
// process on the same file: reading it in 1 MiB chunks into one reused buffer and counting '\n',
// the least any reader must do; and the same into fresh memory the size of the file, the least
// a loader that keeps the text must do.
#include "BenchText.h"
#include "TestFiles.h"

#include "files/ReadDocument.h"
#include "text/Document.h"
#include "text/Find.h"
#include "text/LargeArray.h"
#include "text/Utf8ToCp437.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using ostrane::Document;
using Clock = std::chrono::steady_clock;

std::int64_t fileSize(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    return info.st_size;
}

// Counts in blocks of 240 bytes with a byte-wide counter, which the compiler turns into
// 16-byte compares; std::count widens every byte to 64 bits and is slower than the loader.
std::size_t countLineFeedsIn(const char* p, std::size_t n)
{
    constexpr std::size_t kBlock = 240;
    std::size_t total = 0;
    for (; n >= kBlock; p += kBlock, n -= kBlock) {
        unsigned char inBlock = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            inBlock = static_cast<unsigned char>(inBlock + (p[i] == '\n'));
        total += inBlock;
    }
    for (std::size_t i = 0; i < n; ++i)
        total += p[i] == '\n';
    return total;
}

std::size_t countLineFeeds(const std::string& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    std::size_t count = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        count += countLineFeedsIn(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return count;
}

// Reads the file into memory taken for it now, in the loader's chunks, counting '\n' in each
// chunk while it is in the cache.
std::size_t readIntoFreshMemory(const std::string& path, std::size_t size,
                                ostrane::LargeArray<char>& text)
{
    constexpr std::size_t kChunk = std::size_t{256} << 10;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    text.reserve(size + 64);
    std::size_t count = 0;
    for (std::size_t at = 0;;) {
        const ssize_t got = ::read(fd, text.data() + at, std::min(kChunk, size + 64 - at));
        if (got <= 0)
            break;
        count += countLineFeedsIn(text.data() + at, static_cast<std::size_t>(got));
        at += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return count;
}

// Manual time for all, so that freeing the previous document (munmap of the whole text) is
// not counted as loading.
void floorPass(benchmark::State& state, const std::string& path)
{
    std::vector<char> buffer(std::size_t{1} << 20);
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(countLineFeeds(path, buffer));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void freshFloorPass(benchmark::State& state, const std::string& path)
{
    const auto size = static_cast<std::size_t>(fileSize(path));
    for (auto _ : state) {
        ostrane::LargeArray<char> text;
        const auto start = Clock::now();
        benchmark::DoNotOptimize(readIntoFreshMemory(path, size, text));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void load(benchmark::State& state, const std::string& path)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const Document document = ostrane::readDocument(path);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        lines = document.lineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    state.counters["lines"] = static_cast<double>(lines);
}

// The same with one way of converting UTF-8, for comparing them on one machine.
void loadConverting(benchmark::State& state, const std::string& path,
                    ostrane::Utf8Conversion conversion)
{
    const ostrane::Utf8Conversion before = ostrane::utf8Conversion();
    ostrane::useUtf8Conversion(conversion);
    load(state, path);
    ostrane::useUtf8Conversion(before);
}

// Finding a word that is not there in the loaded text, from its start to its end and round.
void findAbsent(benchmark::State& state, const std::string& path)
{
    const Document document = ostrane::readDocument(path);
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(
            ostrane::findNext(document.text(), "Ostrane", 0, document.codePage()));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.text().size()));
}

// The console table, then each file's loading speed beside its floors', from the medians.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.aggregate_name == "median" && rate != run.counters.end())
                medians_.emplace_back(run.run_name.function_name, rate->second.value);
        }
    }

    void Finalize() override
    {
        constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %12s %12s %12s %11s %11s %11s  %s\n", "file", "floor GiB/s",
                    "fresh GiB/s", "load GiB/s", "load/floor", "load/fresh", "find GiB/s",
                    "target: load/floor >= 0.5");
        for (const auto& [name, floor] : medians_) {
            if (name.rfind("floor/", 0) != 0)
                continue;
            const std::string file = name.substr(6);
            const double fresh = median("fresh_floor/" + file);
            const double loaded = median("load/" + file);
            const double ratio = loaded / floor;
            std::printf("%-12s %12.2f %12.2f %12.2f %11.2f %11.2f %11.2f  %s\n", file.c_str(),
                        floor / kGiB, fresh / kGiB, loaded / kGiB, ratio, loaded / fresh,
                        median("find/" + file) / kGiB, ratio >= 0.5 ? "met" : "MISSED");
        }
        // Both files are 100 MiB: the ratio of their speeds is that of their times.
        const double cp437 = median("load/100MiB_crlf");
        std::printf("\n%-34s %24s  %s\n", "UTF-8 and UTF-16 load", "time / code page 437 load",
                    "target: <= 2");
        for (const auto& [name, rate] : medians_)
            if ((name.find("/100MiB_utf8") != std::string::npos
                 || name.find("/100MiB_utf16") != std::string::npos)
                && name.rfind("load", 0) == 0)
                std::printf("%-34s %24.2f  %s\n", name.c_str(), cp437 / rate,
                            cp437 / rate <= 2.0 ? "met" : "MISSED");
    }

private:
    double median(const std::string& name) const
    {
        const auto found = std::find_if(medians_.begin(), medians_.end(),
                                        [&](const auto& m) { return m.first == name; });
        return found == medians_.end() ? 0.0 : found->second;
    }

    std::vector<std::pair<std::string, double>> medians_; // in the order run
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const TempDir folder;
    enum class Kind { CrLf, Lf, Utf8, Utf16 };
    struct Case {
        const char* name;
        std::size_t size;
        Kind kind;
    };
    constexpr std::size_t MiB = std::size_t{1} << 20;
    const Case cases[] = {
        {"1MiB_crlf", 1 * MiB, Kind::CrLf},
        {"1MiB_lf", 1 * MiB, Kind::Lf},
        {"100MiB_crlf", 100 * MiB, Kind::CrLf},
        {"100MiB_lf", 100 * MiB, Kind::Lf},
        // The same lines written in UTF-8, which the loader turns into code page 437.
        {"100MiB_utf8", 100 * MiB, Kind::Utf8},
        // And in UTF-16, which the loader reads whole, then turns into code page 437.
        {"100MiB_utf16", 100 * MiB, Kind::Utf16},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        paths.push_back(folder.path(std::string(c.name) + ".nfo"));
        if (c.kind == Kind::Utf8)
            ostrane::bench::writeUtf8NfoText(paths.back(), c.size);
        else if (c.kind == Kind::Utf16)
            ostrane::bench::writeUtf16NfoText(paths.back(), c.size);
        else
            ostrane::bench::writeNfoText(paths.back(), c.size,
                                         c.kind == Kind::CrLf ? ostrane::bench::LineEnds::CrLf
                                                              : ostrane::bench::LineEnds::Lf);
    }
    std::vector<char> buffer(MiB);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // One untimed pass, so that every file is in the page cache before the first timing.
        countLineFeeds(paths[i], buffer);
        const bool large = cases[i].size > MiB;
        const std::string name = cases[i].name;
        std::vector<benchmark::internal::Benchmark*> runs = {
            benchmark::RegisterBenchmark(("floor/" + name).c_str(), floorPass, paths[i]),
            benchmark::RegisterBenchmark(("fresh_floor/" + name).c_str(), freshFloorPass, paths[i]),
            benchmark::RegisterBenchmark(("load/" + name).c_str(), load, paths[i]),
            benchmark::RegisterBenchmark(("find/" + name).c_str(), findAbsent, paths[i])};
        // load/ converts UTF-8 the fastest way the processor has; each way on its own:
        const std::pair<const char*, ostrane::Utf8Conversion> conversions[] = {
            {"scalar", ostrane::Utf8Conversion::Scalar},
            {"avx2", ostrane::Utf8Conversion::Avx2},
            {"avx512", ostrane::Utf8Conversion::Avx512}};
        for (const auto& [way, conversion] : conversions)
            if (cases[i].kind == Kind::Utf8 && ostrane::utf8ConversionSupported(conversion))
                runs.push_back(
                    benchmark::RegisterBenchmark(("load_" + std::string(way) + "/" + name).c_str(),
                                                 loadConverting, paths[i], conversion));
        for (auto* b : runs) {
            b->UseManualTime()->Unit(benchmark::kMillisecond);
            // The machine's timings wander from run to run; the median of three is steadier.
            b->Repetitions(3)->ReportAggregatesOnly(true);
            if (large)
                b->MinTime(1.0);
        }
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
