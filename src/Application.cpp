// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "Application.h"

#include "report/ErrorBox.h"

#include <QLibraryInfo>
#include <QLocale>

namespace ostrane {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The file types the dialog names come in French too.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Mapped from Qt's translations folder, not read: it costs start-up nothing measurable, and
    // every Qt text the user meets is French from the first frame on. Without it Qt speaks
    // English, which is no reason to stop the program.
    if (qtInFrench_.load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtInFrench_);
    else
        qWarning(
            "Ostrane: Qt's French translation (qtbase_fr) is missing; Qt's texts stay English");
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
#ifdef OSTRANE_CHECKED_BUILD
        qFatal("A failure unwound through Qt to the application object: the handler it left "
               "must run through runHandler");
#endif
        runHandler([] { throw; });
    }
    return false;
}

} // namespace ostrane
