// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace ostrane {

// The about box: the program's name and version, the free-use notice, the maker's address as
// a mail link, and the badge. It is modeless, but while it is the active window the main window
// is disabled.
class Tform2 : public QDialog {
    Q_OBJECT

public:
    // `Form1`: the main window, disabled while this box is active and enabled when it closes.
    explicit Tform2(QWidget& Form1);

    QPushButton* OKBtn;
    QFrame* Bevel1;
    QLabel* Label1;
    QWidget* Image1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;

    void OKBtnClick();
    void FormClose();
    void FormActivate();
    void Label2Click();

Q_SIGNALS:
    // The box is closing, and the main window may take the focus back.
    void closing();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Form1_;
};

} // namespace ostrane
