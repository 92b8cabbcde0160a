// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Peak memory of the whole program showing one file: builds the main window as the program
// does, shows it, loads FILE into its view as the first activation would, paints a frame, and
// prints the resident set before loading and the peak (VmHWM) after, against the target
// 1.3 × the text's size + 60 MiB for the peak.
//
//   bench_memory FILE
#include "TestFiles.h"
#include "Unit1.h"
#include "files/ReadDocument.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

double mib(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    ostrane::TForm1 form("");
    form.show();
    QApplication::processEvents();
    form.Memo1->viewport()->repaint();
    const double before = processStatusBytes("VmRSS");

    form.Memo1->setDocument(ostrane::readDocument(argv[1]));
    form.Memo1->viewport()->repaint();
    QApplication::processEvents();

    const double peak = processStatusBytes("VmHWM");
    const double after = processStatusBytes("VmRSS");
    const double text = static_cast<double>(form.Memo1->document().text().size());
    const double target = 1.3 * text + 60.0 * 1024 * 1024;
    std::printf("file            %s\n", argv[1]);
    std::printf("text            %.1f MiB (%zu lines)\n", mib(text),
                form.Memo1->document().lineCount());
    std::printf("rss_before      %.1f MiB\n", mib(before));
    std::printf("peak            %.1f MiB\n", mib(peak));
    std::printf("peak_minus_before %.1f MiB (%.3f x text)\n", mib(peak - before),
                (peak - before) / text);
    std::printf("rss_after       %.1f MiB\n", mib(after));
    std::printf("target          %.1f MiB (1.3 x text + 60 MiB): %s\n", mib(target),
                peak < target ? "met" : "MISSED");
    return peak < target ? 0 : 1;
}
