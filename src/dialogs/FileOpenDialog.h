// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

class QFileDialog;
class QWidget;

namespace ostrane {

struct FileFilter {
    QString label;
    QStringList patterns; // matched without regard to case
};

// The file-open dialog: a modal dialog that keeps the last file chosen in it and shows that
// name again the next time it opens. Qt's dialog behind it is made when first needed: making
// it lists a folder and loads icons, which the program's start does not need.
class FileOpenDialog {
public:
    explicit FileOpenDialog(QWidget* parent);

    void setFilters(const QList<FileFilter>& filters);

    // Shows the dialog and waits until it closes. The file name changes only when the user
    // chooses a file; Cancel keeps the one chosen before.
    void execute();

    // The last file chosen, as the bytes of its path; empty before the first choice.
    const std::string& fileName() const { return fileName_; }

    // Qt's dialog, made now if it was not yet.
    QFileDialog* dialog();

private:
    QWidget* parent_;
    QStringList filters_;
    QFileDialog* dialog_ = nullptr;
    std::string fileName_;
};

} // namespace ostrane
