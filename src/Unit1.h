#pragma once

#include "platform/FileOpenDialog.h"
#include "platform/HeadStart.h"
#include "view/TextView.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;

namespace ostrane {

class Tform2;

// The main window: the text view over the whole client area, and the context menu that holds
// every command.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `firstArgument`: the program's first command-line argument, as the bytes it came as.
    // `headStart`, when given, has begun reading that file and looking up the view's font;
    // otherwise both happen here, when needed.
    explicit TForm1(std::string firstArgument, HeadStart* headStart = nullptr);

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

    // The about box that "&A propos..." shows; it hands the focus back when it closes. `make`
    // gives it, the first time the menu asks: nothing of it shows in the first frame.
    void useAboutBox(std::function<Tform2&()> make);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A local file dropped on the window is opened as "&Ouvrir" opens one (the first of
    // several); anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* addMenuItem(const char* caption, void (TForm1::*handler)() = nullptr);
    // Loads `path` into the view; the view keeps its text when it cannot be read.
    void openFile(const std::string& path);
    void runPendingActivation();
    void takeFocusBack();
    void readScheme();
    void storeScheme();

    // The background scheme while it is read or stored: 1 black, anything else white.
    std::uint8_t fond = 1;

    const std::string firstArgument_;
    HeadStart* headStart_;
    std::function<Tform2&()> makeAboutBox_;
    Tform2* form2_ = nullptr;
    // FormActivate runs at the first activation and when the about box hands the focus back;
    // error boxes, the file dialog, the menu and other programs also give the focus back, and
    // must not run it again.
    bool activationPending_ = true;
};

} // namespace ostrane
