// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QTranslator>

namespace ostrane {

// The application object. Every handler of the program catches its own failures where Qt enters
// it (runHandler), so that none unwinds through Qt's frames. What still reaches the event
// delivery here, from Qt's own code, is reported in the error box too; the checked build of the
// tests stops on it instead, as the fault of a handler that does not catch.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Qt's own texts (the file dialog, its menus, standard buttons, the scroll bars' menu) in
    // French, whatever the user's locale.
    QTranslator qtInFrench_;
};

} // namespace ostrane
