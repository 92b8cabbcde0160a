// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Copying all of a 100 MiB text with Ctrl+C, and pasting it, in a view of 1920 × 1080 logical
// pixels on the offscreen platform. The text is generated release notes, lines mixing letters
// with shades, blocks and box pieces, loaded as the program loads a file, then selected with
// Ctrl+A.
//
// copy/ctrl_c: the time from the key event to the return to the event loop, and memory: the
// resident set before the first copy, the peak during a copy, and what the copies keep.
// copy/paste_utf16, copy/paste_utf8: asking the clipboard for the text, as a paste does: as
// UTF-16 (QClipboard::text(), what a paste in this program or another Qt program on the
// offscreen platform gets) and as UTF-8 (the bytes the X11 clipboard hands another program that
// asks for UTF8_STRING). The time, and the peak while the pasted text is held.
//
// Peaks are VmHWM from /proc/self/status, reset before each copy or paste by writing 5 to
// /proc/self/clear_refs.
#include "BenchText.h"
#include "TestFiles.h"
#include "WidgetBenchmark.h"

#include "files/ReadDocument.h"
#include "text/CodePage.h"
#include "view/TextView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;
using ostrane::TextView;

// A memory figure of this process, in MiB.
double statusMiB(const char* field)
{
    return processStatusBytes(field) / (1024.0 * 1024.0);
}

// Makes VmHWM start again from the resident set of now.
bool resetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.close();
    return static_cast<bool>(clearRefs);
}

void copyAll(benchmark::State& state, TextView* view)
{
    int copies = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QGuiApplication::clipboard(), &QClipboard::dataChanged, [&copies] { ++copies; });
    const double before = statusMiB("VmRSS");
    double peak = 0, after = 0;
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the peak through /proc/self/clear_refs");
            return;
        }
        const Clock::time_point start = Clock::now();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        peak = std::max(peak, statusMiB("VmHWM"));
        after = statusMiB("VmRSS");
    }
    QObject::disconnect(counting);
    if (copies != state.iterations())
        state.SkipWithError("a Ctrl+C put nothing on the clipboard");
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_MiB"] = peak;
    state.counters["kept_MiB"] = after - before;
}

enum class Asked { Utf16, Utf8 };

void paste(benchmark::State& state, TextView* view, Asked asked)
{
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    const std::string_view text = view->document().text();
    double before = 0, peak = 0, pasted = 0;
    bool whole = true;
    for (auto _ : state) {
        before = statusMiB("VmRSS");
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the peak through /proc/self/clear_refs");
            return;
        }
        const Clock::time_point start = Clock::now();
        if (asked == Asked::Utf16) {
            const QString got = QGuiApplication::clipboard()->text();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            whole = whole && std::size_t(got.size()) == ostrane::utf16Size(text);
            pasted = double(got.size()) * 2;
        } else {
            const QByteArray got = copied->data(QStringLiteral("text/plain;charset=utf-8"));
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            whole = whole
                && std::size_t(got.size()) == ostrane::utf8Size(text, ostrane::CodePage::Cp437);
            pasted = double(got.size());
        }
        peak = std::max(peak, statusMiB("VmHWM"));
    }
    if (!whole)
        state.SkipWithError("the paste is not the whole text");
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_MiB"] = peak;
    state.counters["pasted_MiB"] = pasted / (1024.0 * 1024.0);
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
    view->show();
    QApplication::processEvents();
    view->resize(QSize(1920, 1080) + (view->size() - view->viewport()->size()));
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    view->viewport()->repaint();
    QApplication::processEvents();

    benchmark::RegisterBenchmark("copy/ctrl_c", copyAll, view)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(20);
    benchmark::RegisterBenchmark("copy/paste_utf16", paste, view, Asked::Utf16)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("copy/paste_utf8", paste, view, Asked::Utf8)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete view;
    return 0;
}
