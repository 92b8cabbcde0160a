// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// The floor the startup benchmark compares the program with: a plain Qt Widgets window of the
// main window's size that paints one rectangle, built in the same tree with the same flags.
// Whatever the program takes beyond this is its own.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    // Bright, so that the benchmark's watcher sees the frame as it sees the program's text.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    BareWindow window;
    window.resize(815, 501);
    window.show();
    return QApplication::exec();
}
