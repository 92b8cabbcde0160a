// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "Unit2.h"

#include "AppInfo.h"
#include "Resource.h"
#include "dialogs/WindowPlacement.h"
#include "picture/JpegDecoder.h"
#include "report/ErrorBox.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>
#include <QWindow>

namespace ostrane {
namespace {

// "MS Sans Serif" where it is installed, the desktop's own sans serif elsewhere; sizes are in
// pixels at 96 dpi, as the box was drawn.
QFont formFont(int pixelSize, bool bold = false)
{
    QFont font = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
        ? QFont(QStringLiteral("MS Sans Serif"))
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The label is in `label` before it gets its text: a screen reader may ask what it is as the
// text is set, and the address is told by being Label2.
void addLabel(QWidget* form, QLabel*& label, const QRect& geometry, const char* text)
{
    label = new QLabel(form);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(QString::fromUtf8(text));
}

// The labels have fixed sizes, measured for "MS Sans Serif"; the wider font that stands in for
// it elsewhere would cut their ends off. Such a label's text gets smaller a pixel at a time until
// it fits, down to the smallest size that still reads.
void fitText(QLabel* label)
{
    QFont font = label->font();
    const int wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
    const auto fits = [&] {
        const QRect needed = QFontMetrics(font).boundingRect(label->rect(), wrap, label->text());
        return needed.width() <= label->width() && needed.height() <= label->height();
    };
    while (!fits() && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

// The badge compiled into the program; an empty picture if it does not decode.
QImage badge()
{
    std::string failure;
    const QImage image = decodeJpeg(resource(QStringLiteral(":/badge.jpg")), failure);
    if (image.isNull())
        qWarning("Ostrane: the badge picture does not decode: %s", failure.c_str());
    return image;
}

// A picture at its own size in logical pixels. At a higher device-pixel ratio each of its
// pixels becomes a square of device pixels, as sharp as the picture; a label would blur it.
class Picture : public QWidget {
public:
    Picture(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawImage(QRect(QPoint(0, 0), image_.size()), image_);
    }

private:
    const QImage image_;
};

} // namespace

Tform2::Tform2(QWidget& Form1) : Form1_(Form1)
{
    setWindowTitle(QStringLiteral("A propos..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(313, 222);
    setFont(formFont(11));

    // In creation order: later ones are drawn over earlier ones.
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 169);

    addLabel(this, Label1, {64, 16, 186, 29},
             (std::string(kApplicationTitle) + ' ' + kShortVersion).c_str());
    Label1->setFont(formFont(24, true));

    Image1 = new Picture(badge(), this);
    Image1->setGeometry(96, 128, 114, 41);
    Image1->setAccessibleName(QStringLiteral("Badge d'Ostrane"));

    addLabel(this, Label4, {16, 56, 281, 57},
             "Ce programme est gratuit : vous pouvez le copier et le partager librement.");
    Label4->setWordWrap(true);

    addLabel(this, Label5, {16, 112, 81, 13}, "Fait par Korrin :");

    addLabel(this, Label2, {96, 112, 126, 13}, kContactAddress);
    QFont link = formFont(11);
    link.setUnderline(true);
    Label2->setFont(link);
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(blue);
    Label2->setCursor(Qt::PointingHandCursor);
    // Tab reaches the address, after the button, and Enter opens it.
    Label2->setFocusPolicy(Qt::TabFocus);
    Label2->installEventFilter(this);

    for (QLabel* label : {Label1, Label4, Label5, Label2})
        fitText(label);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(80, 184, 153, 33);
    OKBtn->setFont(formFont(13, true));
    OKBtn->setDefault(true);
    setTabOrder(OKBtn, Label2);
    // A screen reader says the name and version as the box opens.
    setAccessibleDescription(Label1->text());
    connect(OKBtn, &QPushButton::clicked, this, [this] { runHandler([this] { OKBtnClick(); }); });
}

void Tform2::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runHandler([this] { FormActivate(); });
}

void Tform2::closeEvent(QCloseEvent* event)
{
    // OK, the caption's close button and Alt+F4 all come here. The main window asks for the
    // focus before this box hides, so the window manager does not hand it elsewhere first.
    runHandler([this] { FormClose(); });
    Q_EMIT closing();
    QDialog::closeEvent(event);
}

void Tform2::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button: Escape does nothing. Enter still presses the default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(event);
}

void Tform2::showEvent(QShowEvent* event)
{
    // It belongs to the main window, which the window manager keeps it above, and it does not
    // keep the program running once the main window has closed.
    if (windowHandle() && Form1_.windowHandle())
        windowHandle()->setTransientParent(Form1_.windowHandle());
    // Centred on the screen every time it is shown, with the focus on the button, which Enter
    // presses.
    if (!event->spontaneous()) {
        if (const QScreen* screen = Form1_.screen())
            centreByFrame(*this, screen->geometry());
        OKBtn->setFocus();
    }
    QDialog::showEvent(event);
}

bool Tform2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Label2)
        return QDialog::eventFilter(watched, event);
    // The address is a label that acts as a link: a left click on it, released over it, or
    // Enter or Space while it has the focus.
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && Label2->rect().contains(at))
            runHandler([this] { Label2Click(); });
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            runHandler([this] { Label2Click(); });
            return true;
        }
        break;
    }
    case QEvent::Paint:
        // The label paints itself, then the focus frame around it while it has the focus.
        if (Label2->hasFocus()) {
            static_cast<QObject*>(Label2)->event(event);
            QStylePainter painter(Label2);
            QStyleOptionFocusRect frame;
            frame.initFrom(Label2);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void Tform2::OKBtnClick()
{
    close();
}

void Tform2::FormClose()
{
    Form1_.setEnabled(true);
}

void Tform2::FormActivate()
{
    Form1_.setEnabled(false);
}

void Tform2::Label2Click()
{
    // Whether the desktop could open the link is not examined.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(kContactAddress)));
}

} // namespace ostrane
