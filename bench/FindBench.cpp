// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Finding a word that is not there, through 100 MiB: the generated release notes, and 100 MiB
// of one letter, where nearly every place starts a near match. A one-letter word beside words
// of 100 and 1,000 letters; each search runs from the text's start to its end and round.
#include "BenchText.h"
#include "TestFiles.h"

#include "files/ReadDocument.h"
#include "text/Document.h"
#include "text/Find.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void findAbsent(benchmark::State& state, const std::string* text, const std::string& word)
{
    if (ostrane::findNext(*text, word, 0, ostrane::CodePage::Cp437) != std::string_view::npos) {
        state.SkipWithError("the word is in the text");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ostrane::findNext(*text, word, 0, ostrane::CodePage::Cp437));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text->size()));
}

// The console table, then each long word's time ÷ the one-letter word's in the same text.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %16s  %s\n", "word", "time / 1 letter", "target: <= 3 for 1000");
        for (const std::string text : {"notes", "a"}) {
            const double letter = medians_[text + "/1"];
            for (const std::string length : {"100", "1000"}) {
                const double ratio = medians_[text + "/" + length] / letter;
                std::printf("%-12s %16.2f  %s\n", (text + "/" + length).c_str(), ratio,
                            length == "100"  ? ""
                                : ratio <= 3 ? "met"
                                             : "MISSED");
            }
        }
    }

private:
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    constexpr std::size_t k100MiB = std::size_t{100} << 20;
    const TempDir folder;
    const std::string path = folder.path("notes.nfo");
    ostrane::bench::writeNfoText(path, k100MiB, ostrane::bench::LineEnds::CrLf);
    const std::string notes(ostrane::readDocument(path).text());
    const std::string as(k100MiB, 'a');

    // Words of the text's own bytes, from its middle, made absent by one é (which no generated
    // line holds) half-way: every other byte is common in the text.
    const auto fromNotes = [&](std::size_t length) {
        std::string word = notes.substr(notes.size() / 2, length);
        word[length / 2] = '\x82';
        return word;
    };
    const struct {
        std::string name;
        const std::string* text;
        std::string word;
    } cases[] = {
        {"notes/1", &notes, "\x82"},
        {"notes/100", &notes, fromNotes(100)},
        {"notes/1000", &notes, fromNotes(1000)},
        {"a/1", &as, "b"},
        {"a/100", &as, std::string(99, 'a') + "b"},
        {"a/1000", &as, std::string(999, 'a') + "b"},
    };
    for (const auto& c : cases) {
        auto* b = benchmark::RegisterBenchmark(c.name.c_str(), findAbsent, c.text, c.word);
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);
        b->ReportAggregatesOnly(true)->MinTime(0.5);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
