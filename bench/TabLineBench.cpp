// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Painting one very long line with tabs, scrolled far to the right, in a viewport of 1920 × 1080
// logical pixels on the offscreen platform. Two lines of 100 MiB: all tabs (800 Mi columns), and
// one tab followed by text. Each is shown from the middle and from its right end, where finding
// the first byte on screen must not mean walking the line from its start.
#include "WidgetBenchmark.h"

#include "text/Document.h"
#include "view/TextView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdio>
#include <string>
#include <utility>

namespace {

using ostrane::Document;
using ostrane::TextView;

constexpr std::size_t kLineBytes = std::size_t{100} << 20;

enum class Way { Repaint, KeyRepaint, DragRepaint };
enum class Place { Middle, End };

struct Line {
    const char* name;
    std::string bytes;
};

// Shows `line` unless the view shows it already: building a document of 100 MiB is not what
// is timed.
void show(TextView& view, const Line& line)
{
    static const Line* shown = nullptr;
    if (shown == &line)
        return;
    view.setDocument(Document::fromFileBytes(line.bytes, Document::kMaxCapacity));
    shown = &line;
}

void sendMouse(QWidget* port, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
}

void paintTabLine(benchmark::State& state, TextView* view, const Line* line, Place place, Way way)
{
    show(*view, *line);
    QScrollBar* horizontal = view->horizontalScrollBar();
    horizontal->setValue(place == Place::End ? horizontal->maximum() : horizontal->maximum() / 2);
    QWidget* port = view->viewport();
    view->selectAll();
    // The first frame renders the glyphs into the atlas.
    port->repaint();
    QApplication::processEvents();
    if (way == Way::DragRepaint)
        sendMouse(port, QEvent::MouseButtonPress, QPointF(4, 8), Qt::LeftButton);

    bool back = false;
    for (auto _ : state) {
        back = !back;
        switch (way) {
        case Way::Repaint: break;
        case Way::KeyRepaint: {
            // One column left, then back: the whole viewport is painted each time.
            QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            break;
        }
        case Way::DragRepaint:
            // The button held, the pointer moves along the line: the selection ends at the
            // byte under it, found from the column.
            sendMouse(port, QEvent::MouseMove, QPointF(back ? 1900 : 960, 8), Qt::LeftButton);
            break;
        }
        port->repaint();
    }
    if (way == Way::DragRepaint)
        sendMouse(port, QEvent::MouseButtonRelease, QPointF(960, 8), Qt::NoButton);
    state.SetLabel("first column " + std::to_string(view->firstColumn()) + " of "
                   + std::to_string(view->document().width()));
}

} // namespace

int main(int argc, char** argv)
{
    if (!ostrane::bench::startWidgetBenchmark(argc, argv))
        return 1;
    QApplication application(argc, argv);

    // Text after the tab: shades, blocks, box pieces and letters, no tab and no line break.
    const std::string art = "\xB0\xB1\xB2\xDB\xC9\xCD\xBB Caf\x82 \xDC\xDF ";
    std::string text = "\t";
    text.reserve(kLineBytes + art.size());
    while (text.size() < kLineBytes)
        text += art;
    const Line lines[] = {{"tabs", std::string(kLineBytes, '\t')},
                          {"tab_then_text", std::move(text)}};

    auto* view = new TextView;
    view->show();
    QApplication::processEvents();
    view->resize(QSize(1920, 1080) + (view->size() - view->viewport()->size()));
    QApplication::processEvents();
    if (view->viewport()->size() != QSize(1920, 1080)) {
        std::fprintf(stderr, "the viewport did not take 1920x1080\n");
        return 1;
    }

    const std::pair<const char*, Place> places[] = {{"middle", Place::Middle}, {"end", Place::End}};
    const std::pair<const char*, Way> ways[] = {{"repaint", Way::Repaint},
                                                {"key_repaint", Way::KeyRepaint},
                                                {"drag_repaint", Way::DragRepaint}};
    for (const Line& line : lines)
        for (const auto& [placeName, place] : places)
            for (const auto& [wayName, way] : ways) {
                const std::string name = std::string("tab_line/") + line.name + "/" + placeName
                    + "/" + wayName;
                ostrane::bench::timeFrames(benchmark::RegisterBenchmark(name.c_str(), paintTabLine,
                                                                        view, &line, place, way));
            }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete view;
    return 0;
}
