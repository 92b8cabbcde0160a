// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "dialogs/FileOpenDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>

namespace ostrane {

namespace {

// "*.nfo" becomes "*.[nN][fF][oO]": release files are named FILE_ID.DIZ and RELEASE.NFO as
// often as file_id.diz, and Linux file names are case-sensitive.
QString anyCase(const QString& pattern)
{
    QString glob;
    for (const QChar ch : pattern) {
        if (ch.isLetter() && ch.toLower() != ch.toUpper())
            glob += QLatin1Char('[') + ch.toLower() + ch.toUpper() + QLatin1Char(']');
        else
            glob += ch;
    }
    return glob;
}

} // namespace

FileOpenDialog::FileOpenDialog(QWidget* parent) : parent_(parent) {}

QFileDialog* FileOpenDialog::dialog()
{
    if (dialog_)
        return dialog_;
    dialog_ = new QFileDialog(parent_);
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, the same on every desktop, whose patterns behave as set here. Only
    // the labels are shown, since the case-blind patterns are not for reading.
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setOption(QFileDialog::HideNameFilterDetails);
    dialog_->setNameFilters(filters_);
    return dialog_;
}

void FileOpenDialog::setFilters(const QList<FileFilter>& filters)
{
    filters_.clear();
    for (const FileFilter& filter : filters) {
        QStringList globs;
        for (const QString& pattern : filter.patterns)
            globs += anyCase(pattern);
        filters_ += filter.label + QLatin1String(" (") + globs.join(QLatin1Char(' '))
            + QLatin1Char(')');
    }
    if (dialog_)
        dialog_->setNameFilters(filters_);
}

void FileOpenDialog::execute()
{
    QFileDialog* shown = dialog();
    if (!fileName_.empty())
        shown->selectFile(QFile::decodeName(QByteArray::fromStdString(fileName_)));
    const int result = shown->exec();
    // The name field's completion list is a window of its own, which closing the dialog leaves
    // open, over the main window and holding the keyboard.
    for (QCompleter* completer : shown->findChildren<QCompleter*>())
        if (QWidget* list = completer->popup())
            list->hide();
    if (result != QDialog::Accepted)
        return;
    const QStringList chosen = shown->selectedFiles();
    if (!chosen.isEmpty())
        fileName_ = QFile::encodeName(chosen.first()).toStdString();
}

} // namespace ostrane
