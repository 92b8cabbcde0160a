// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// What a screen reader asks of a view showing a 100 MiB text, through Qt's accessibility
// interface, as Qt's AT-SPI bridge asks it: the character at an offset, and the line at an
// offset, at offsets spread over the whole text. Each answer must come in under a millisecond,
// which only a view that works from its line index, never from the whole text, can give.
#include "BenchText.h"
#include "TestFiles.h"
#include "WidgetBenchmark.h"

#include "files/ReadDocument.h"
#include "view/TextView.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>

#include <string>

namespace {

using ostrane::TextView;

void textAt(benchmark::State& state, TextView* view, QAccessible::TextBoundaryType boundary)
{
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(view)->textInterface();
    const int count = text->characterCount();
    // Offsets that stride over the text in an order no cache follows.
    const int stride = count / 7919 * 13 + 1;
    int offset = 0;
    qsizetype characters = 0;
    for (auto _ : state) {
        offset = (offset + stride) % count;
        int start = 0, end = 0;
        const QString got = text->textAtOffset(offset, boundary, &start, &end);
        benchmark::DoNotOptimize(got.data());
        characters += got.size();
    }
    if (characters == 0)
        state.SkipWithError("nothing was read");
    state.counters["characters"] = double(count);
}

} // namespace

int main(int argc, char** argv)
{
    if (!ostrane::bench::startWidgetBenchmark(argc, argv))
        return 1;
    QApplication application(argc, argv);

    auto* view = new TextView;
    {
        const TempDir folder;
        const std::string path = folder.path("notes.nfo");
        ostrane::bench::writeNfoText(path, std::size_t{100} << 20, ostrane::bench::LineEnds::CrLf);
        view->setDocument(ostrane::readDocument(path));
    }
    view->resize(1920, 1080);
    view->show();
    QApplication::processEvents();

    benchmark::RegisterBenchmark("accessible/character_at_offset", textAt, view,
                                 QAccessible::CharBoundary)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("accessible/line_at_offset", textAt, view,
                                 QAccessible::LineBoundary)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete view;
    return 0;
}
