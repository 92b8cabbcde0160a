// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Time from a key press to its frame, in the program's main window maximised on the X display
// in $DISPLAY (bench/keys runs it on a private 2560x1440 Xvfb with openbox), showing dense
// block art: a screen of full, half and shaded blocks and box pieces, the most a frame holds.
//
//   bench_key_frame [PRESSES]      (default 300 of each key)
//
// Each press is delivered to the view as Qt delivers a key event; the clock stops once the
// frame it caused has been painted, handed to the X server, and the server has answered a
// request sent after it (so it has taken the frame in). Down and Up scroll by one line; Page
// Down and Page Up repaint the whole view. Prints the median, the 95th percentile and the worst
// time of each.
#include "BenchText.h"
#include "TestFiles.h"
#include "Unit1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

} // namespace

int main(int argc, char** argv)
{
    const int presses = argc > 1 ? std::stoi(argv[1]) : 300;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    const TempDir folder;
    const std::string art = folder.write("dense.asc", ostrane::bench::makeDenseArt(400, 3000));
    ostrane::TForm1 form(art);
    form.showMaximized();
    if (!QTest::qWaitForWindowActive(&form)
        || !QTest::qWaitFor([&] { return form.Memo1->document().lineCount() > 1; })) {
        std::fprintf(stderr, "the window did not become active with its text\n");
        return 1;
    }
    QTest::qWait(300); // the window manager's last moves and resizes
    ostrane::TextView* view = form.Memo1;
    view->setFocus();
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    const QSize port = view->viewport()->size() * view->viewport()->devicePixelRatio();
    std::printf("viewport %dx%d device pixels\n", port.width(), port.height());

    const auto press = [&](Qt::Key key) {
        const int before = counter.paints;
        const Clock::time_point start = Clock::now();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        while (counter.paints == before && Clock::now() - start < std::chrono::seconds(5))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (counter.paints == before) {
            std::fprintf(stderr, "a key press was never painted\n");
            std::exit(1);
        }
        QGuiApplication::sync();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const std::pair<const char*, std::pair<Qt::Key, Qt::Key>> cases[] = {
        {"Down / Up (one line)", {Qt::Key_Down, Qt::Key_Up}},
        {"Page Down / Page Up (whole view)", {Qt::Key_PageDown, Qt::Key_PageUp}},
    };
    std::printf("%-34s %9s %9s %9s\n", "keys", "median ms", "p95 ms", "worst ms");
    for (const auto& [name, keys] : cases) {
        view->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        for (int i = 0; i < 20; ++i)
            press(i % 2 ? keys.second : keys.first);
        std::vector<double> times;
        for (int i = 0; i < presses; ++i)
            times.push_back(press(i % 2 ? keys.second : keys.first));
        std::printf("%-34s %9.2f %9.2f %9.2f\n", name, percentile(times, 0.5),
                    percentile(times, 0.95), percentile(times, 1.0));
    }
    return 0;
}
