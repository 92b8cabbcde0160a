// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "dialogs/FileOpenDialog.h"
#include "files/HeadStart.h"
#include "view/TextView.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QMenu;

namespace ostrane {

class Tform2;

// The main window: the text view over the whole client area, and the context menu that holds
// every command.
//
// The windows' names are the designer's, kept on purpose so that each can be traced to the
// window layouts they come from: components are named after their kind and a number (`Memo1`
// is the view, `PopupMenu1` the menu), menu items after their caption (`Ouvrir1`), handlers
// after their component and event. Some read oddly and stay as they are: `Button1Click` is
// what "&Ouvrir" runs, `assreg` writes the file-type registration, the about box is `Tform2`
// with a lower-case f, and its mail link is `Label2`.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `firstArgument`: the program's first command-line argument, as the bytes it came as.
    // `headStart`, when given, has begun reading that file; otherwise it is read here, when
    // needed.
    explicit TForm1(std::string firstArgument, HeadStart* headStart = nullptr);
    ~TForm1() override;

    TextView* Memo1;
    FileOpenDialog OpenDialog;
    QMenu* PopupMenu1;
    QAction* Ouvrir1;
    QAction* N1;
    QAction* Fondnoir1;
    QAction* Fondblanc1;
    QAction* N2;
    QAction* Apropos1;
    QAction* Quitter1;

    void Button1Click();
    void Fondnoir1Click();
    void Fondblanc1Click();
    void Quitter1Click();
    void FormActivate();
    void Apropos1Click();
    void FormClose();
    void assreg();

    // The about box, once "&A propos..." has first opened it; none before.
    Tform2* aboutBox() const { return form2_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A local file dropped on the window is opened as "&Ouvrir" opens one (the first of
    // several); anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* addMenuItem(const char* caption, void (TForm1::*handler)() = nullptr);
    // Loads the file at `path` into the view; once it is shown, it is the file the activation
    // reads again. The view keeps its text when it cannot be read.
    void openFile(const std::string& path);
    // Shows `document`, read from the file at `path`.
    void showFile(Document document, const std::string& path);
    void runPendingActivation();
    void takeFocusBack();
    void readScheme();
    void storeScheme();

    // The background scheme while it is read or stored: 1 black, anything else white.
    std::uint8_t fond = 1;

    // The file the activation reads again: the command-line one until another is opened.
    std::string currentFile_;
    HeadStart* headStart_;
    // Made when it is first opened: its fonts, texts and picture are nothing the first frame
    // shows. Not a child widget, which disabling this window while the box is active would
    // disable too; it goes before this window does.
    std::unique_ptr<Tform2> form2_;
    // FormActivate runs once when the window is first shown, focus or not (a compositor may
    // give none to a new window), and when the about box hands the focus back; the focus
    // arriving after the first showing, error boxes, the file dialog, the menu and other
    // programs also give the focus, and must not run it again.
    bool activationPending_ = true;
    bool shownOnce_ = false;
};

} // namespace ostrane
