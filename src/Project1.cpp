// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "AppInfo.h"
#include "Application.h"
#include "Unit1.h"

#include <QIcon>

#include <string>

int main(int argc, char* argv[])
{
    // The file to show is the first argument, taken as bytes before Qt sees the command line.
    // Qt gets the program's name alone, so that a file named "-style" is a file, not an option.
    const std::string firstArgument = argc > 1 ? argv[1] : "";
    char name[] = "ostrane";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    // Reading the file needs no window: it runs while Qt starts.
    ostrane::HeadStart headStart(firstArgument);

    ostrane::Application application(qtArgc, qtArgv);
    QApplication::setApplicationName(QString::fromUtf8(ostrane::kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromUtf8(ostrane::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ostrane::kDesktopId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ostrane.png")));

    ostrane::TForm1 Form1(firstArgument, &headStart);
    Form1.show();
    QApplication::exec();
    return 0;
}
