#include "AppInfo.h"
#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QIcon>

#include <optional>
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
    // The about box is made when it is first opened: its fonts, texts and picture are nothing
    // the first frame shows.
    std::optional<ostrane::Tform2> form2;
    Form1.useAboutBox([&]() -> ostrane::Tform2& { return form2 ? *form2 : form2.emplace(Form1); });
    Form1.show();
    QApplication::exec();
    return 0;
}
