#pragma once

#include <QApplication>

namespace ostrane {

// The application object. Every event Qt delivers goes through runHandler, so that a failure
// in any handler, the text view's keys, mouse and painting included, reaches the error box and
// the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ostrane
