#pragma once

#include "platform/FileOpenDialog.h"
#include "view/TextView.h"

#include <QWidget>

#include <string>

class QAction;
class QMenu;

namespace ostrane {

// The main window: the text view over the whole client area, and the context menu that holds
// every command.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `firstArgument`: the program's first command-line argument, as the bytes it came as.
    explicit TForm1(std::string firstArgument);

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
    void Quitter1Click();
    void FormActivate();
    void FormClose();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addMenuItem(const char* caption, void (TForm1::*handler)() = nullptr);

    const std::string firstArgument_;
    // FormActivate runs at the first activation only; error boxes, the file dialog, the menu
    // and other programs also hand the focus back, and must not run it again.
    bool activationPending_ = true;
};

} // namespace ostrane
