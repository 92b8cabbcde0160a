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
// name again the next time it opens.
class FileOpenDialog {
public:
    explicit FileOpenDialog(QWidget* parent);

    void setFilters(const QList<FileFilter>& filters);

    // Shows the dialog and waits until it closes. The file name changes only when the user
    // chooses a file; Cancel keeps the one chosen before.
    void execute();

    // The last file chosen, as the bytes of its path; empty before the first choice.
    const std::string& fileName() const { return fileName_; }

    QFileDialog* dialog() const { return dialog_; }

private:
    QFileDialog* dialog_;
    std::string fileName_;
};

} // namespace ostrane
