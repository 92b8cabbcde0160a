// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

namespace ostrane::bench {

// Readies Google Benchmark for a benchmark of widgets. Run by hand rather than by CTest, it
// chooses Qt's offscreen platform unless QT_QPA_PLATFORM names one. False when an argument is
// not understood; otherwise only argv[0] is left, for the QApplication made next.
inline bool startWidgetBenchmark(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// Times a benchmark of painted frames in milliseconds, as the median of three runs: the
// machine's timings wander from run to run.
inline void timeFrames(benchmark::internal::Benchmark* frames)
{
    frames->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(3)->ReportAggregatesOnly(true);
}

} // namespace ostrane::bench
