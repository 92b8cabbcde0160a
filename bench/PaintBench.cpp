// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Painting whole frames of dense block art in a viewport of 1920 × 1080 logical pixels, on the
// offscreen platform. The timed call is viewport()->repaint(): the repaint manager sends the
// view its paint event and copies the result into the window's backing store, as for a frame
// on screen, less only the hand-over to the display server.
#include "BenchText.h"
#include "TestFiles.h"
#include "WidgetBenchmark.h"

#include "files/ReadDocument.h"
#include "view/TextView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

using ostrane::TextView;

enum class Way { Repaint, Render, ScrollRepaint };

// Gives the view's viewport exactly `size`, whatever its frame and scroll bars take.
bool resizeViewport(TextView& view, QSize size)
{
    view.resize(size + (view.size() - view.viewport()->size()));
    QApplication::processEvents();
    return view.viewport()->size() == size;
}

// Opening a file and painting its first frame: reading it, handing the view its document, and
// the repaint, whose glyphs are rendered afresh each time as after a start.
void openAndPaint(benchmark::State& state, TextView* view, std::string path, QSize size)
{
    view->setDocument(ostrane::Document());
    if (!resizeViewport(*view, size)) {
        state.SkipWithError("the viewport did not take the wanted size");
        return;
    }
    QWidget* port = view->viewport();
    for (auto _ : state) {
        view->setDocument(ostrane::readDocument(path));
        port->repaint();
        state.PauseTiming();
        view->setDocument(ostrane::Document());
        view->setZoom(2); // a new cell size: the next frame renders its glyphs again
        view->setZoom(1);
        state.ResumeTiming();
    }
}

void paintFrames(benchmark::State& state, TextView* view, std::string path, QSize size, Way way)
{
    view->setDocument(ostrane::readDocument(path));
    if (!resizeViewport(*view, size)) {
        state.SkipWithError("the viewport did not take the wanted size");
        return;
    }
    QScrollBar* vertical = view->verticalScrollBar();
    vertical->setValue(0);
    QWidget* port = view->viewport();
    const qreal ratio = port->devicePixelRatioF();
    QImage target((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    // The first frame renders the glyphs into the atlas; the frames after it only copy.
    port->repaint();
    QApplication::processEvents();

    for (auto _ : state) {
        switch (way) {
        case Way::Repaint: port->repaint(); break;
        case Way::Render: port->render(&target); break;
        case Way::ScrollRepaint:
            vertical->setValue(vertical->value() < vertical->maximum() ? vertical->value() + 1 : 0);
            port->repaint();
            break;
        }
    }
    state.SetLabel(QStringLiteral("%1x%2 device px, ratio %3")
                       .arg(std::lround(size.width() * ratio))
                       .arg(std::lround(size.height() * ratio))
                       .arg(ratio)
                       .toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    if (!ostrane::bench::startWidgetBenchmark(argc, argv))
        return 1;
    QApplication application(argc, argv);

    namespace b = ostrane::bench;
    const std::optional<std::filesystem::path> art = corpusFolder();
    if (!art) {
        std::fprintf(stderr, "no corpus folder: set OSTRANE_CORPUS\n");
        return 1;
    }
    const TempDir folder;
    // 240 columns fill 1920 pixels of 8-pixel cells; 400 lines leave room to scroll.
    const std::string corpus = folder.write("corpus-art.asc",
                                            b::tileArt(readBytes(*art / "x84-top-caciq-bi.asc"),
                                                       readBytes(*art / "x84-top-b5-mngle.asc"),
                                                       240, 400));
    const std::string dense = folder.write("dense-art.asc", b::makeDenseArt(240, 400));
    // ANSI art as wide, in colours.
    const std::string ansi = folder.write("dense-art.ans", b::makeAnsiArt(240, 400 * 1300));
    // 10 MiB of each: release notes in code page 437, and ANSI art 80 columns wide.
    const std::string notes10 = folder.path("notes-10MiB.nfo");
    b::writeNfoText(notes10, std::size_t{10} << 20, b::LineEnds::CrLf);
    const std::string ansi10 = folder.write("art-10MiB.ans",
                                            b::makeAnsiArt(80, std::size_t{10} << 20));

    auto* view = new TextView;
    view->show();
    QApplication::processEvents();
    const qreal ratio = view->viewport()->devicePixelRatioF();

    std::vector<QSize> sizes{{1920, 1080}};
    // At a ratio above 1, also the viewport that has 1920 × 1080 device pixels.
    if (ratio != 1.0)
        sizes.emplace_back(static_cast<int>(std::lround(1920 / ratio)),
                           static_cast<int>(std::lround(1080 / ratio)));
    const std::pair<const char*, std::string> files[] = {
        {"corpus", corpus}, {"dense", dense}, {"ansi", ansi}};
    const std::pair<const char*, Way> ways[] = {
        {"repaint", Way::Repaint}, {"render", Way::Render}, {"scroll_repaint", Way::ScrollRepaint}};
    for (const QSize size : sizes)
        for (const auto& [wayName, way] : ways)
            for (const auto& [fileName, path] : files) {
                const std::string name = std::string("paint/") + wayName + "/" + fileName + "/"
                    + std::to_string(size.width()) + "x" + std::to_string(size.height());
                b::timeFrames(
                    benchmark::RegisterBenchmark(name.c_str(), paintFrames, view, path, size, way));
            }
    for (const auto& [fileName, path] :
         {std::pair<const char*, std::string>{"cp437_10MiB", notes10}, {"ansi_10MiB", ansi10}}) {
        const std::string name = std::string("open/") + fileName + "/1920x1080";
        b::timeFrames(benchmark::RegisterBenchmark(name.c_str(), openAndPaint, view, path,
                                                   QSize(1920, 1080)));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete view;
    return 0;
}
