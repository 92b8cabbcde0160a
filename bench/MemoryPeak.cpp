// Peak memory of the whole program showing one file: builds the main window as the program
// does, shows it, loads FILE into its view as the first activation would, paints a frame, and
// prints the resident set before loading and the peak (VmHWM) after, against the target
// 1.3 × the text's size + 60 MiB for the peak.
//
//   bench_memory FILE
#include "Unit1.h"
#include "platform/ReadDocument.h"

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status, in KiB.
double statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size()));
    return -1;
}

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
    const double before = statusKiB("VmRSS") * 1024.0;

    form.Memo1->setDocument(ostrane::readDocument(argv[1]));
    form.Memo1->viewport()->repaint();
    QApplication::processEvents();

    const double peak = statusKiB("VmHWM") * 1024.0;
    const double after = statusKiB("VmRSS") * 1024.0;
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
