// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// For the real-display check: a small window that, pressed, starts a drag of the local files
// named on its command line with the X drag-and-drop protocol, as a file manager does. When the
// drag ends it prints "copied" or "refused", and goes on running until it is closed: the target
// asks for the files' names after the drop, from a source that must still be there to answer.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class FileDragSource : public QWidget {
public:
    explicit FileDragSource(QList<QUrl> files) : files_(std::move(files)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* carried = new QMimeData;
        carried->setUrls(files_);
        auto* drag = new QDrag(this);
        drag->setMimeData(carried);
        const bool copied = drag->exec(Qt::CopyAction) == Qt::CopyAction;
        std::printf("%s\n", copied ? "copied" : "refused");
        std::fflush(stdout);
    }

private:
    QList<QUrl> files_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QList<QUrl> files;
    for (const QString& name : QApplication::arguments().mid(1))
        files << QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath());
    FileDragSource window(files);
    window.setWindowTitle(QStringLiteral("drag source"));
    window.resize(120, 80);
    window.show();
    return QApplication::exec();
}
