// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "AccessibleRoles.h"
#include "AppInfo.h"
#include "Resource.h"
#include "Unit2.h"
#include "desktop/FileTypeRegistration.h"
#include "desktop/Process.h"
#include "dialogs/WindowPlacement.h"
#include "files/ReadDocument.h"
#include "report/ErrorBox.h"
#include "store/Registry.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace ostrane {

TForm1::TForm1(std::string firstArgument, HeadStart* headStart)
    : Memo1(new TextView(this)),
      OpenDialog(this),
      PopupMenu1(new QMenu(this)),
      currentFile_(std::move(firstArgument)),
      headStart_(headStart)
{
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setAcceptDrops(true);
    // Qt calls the factory only to describe an object, which nothing asks while no assistive
    // technology listens.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowsAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(815, 501);
    // Centred on the desktop; a window larger than the screen (at a high scale factor) keeps
    // its caption on it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        centreByFrame(*this, screen->availableGeometry());

    OpenDialog.setFilters({{QStringLiteral("Fichiers NFO & DIZ "), {"*.nfo", "*.diz"}},
                           {QStringLiteral("Tous les fichiers"), {"*"}}});

    Ouvrir1 = addMenuItem("&Ouvrir", &TForm1::Button1Click);
    N1 = PopupMenu1->addSeparator();
    Fondnoir1 = addMenuItem("Fond &noir", &TForm1::Fondnoir1Click);
    Fondblanc1 = addMenuItem("Fond &blanc", &TForm1::Fondblanc1Click);
    N2 = PopupMenu1->addSeparator();
    Apropos1 = addMenuItem("&A propos...", &TForm1::Apropos1Click);
    Quitter1 = addMenuItem("&Quitter", &TForm1::Quitter1Click);
    Fondnoir1->setCheckable(true);
    Fondnoir1->setChecked(true);
    Fondblanc1->setCheckable(true);

    // The menu takes the place of any menu of the view's own, for the mouse and the menu key.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(at)); });
    // The keys reach the view from the first moment the window is active.
    Memo1->setFocus();
}

TForm1::~TForm1() = default;

QAction* TForm1::addMenuItem(const char* caption, void (TForm1::*handler)())
{
    QAction* item = PopupMenu1->addAction(QString::fromUtf8(caption));
    if (handler)
        connect(item, &QAction::triggered, this,
                [this, handler] { runHandler([&] { (this->*handler)(); }); });
    return item;
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(shownOnce_, true))
        return;
    // Queued, so that the window is on the screen behind an error box the activation shows. It
    // still runs before the first frame, which the window system asks for only once it has
    // mapped the window.
    QMetaObject::invokeMethod(this, &TForm1::runPendingActivation, Qt::QueuedConnection);
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Disabled while the about box was open, the window lost its focus widget: the view takes
    // the keys again.
    if (!focusWidget())
        Memo1->setFocus(Qt::ActiveWindowFocusReason);
    runPendingActivation();
}

void TForm1::runPendingActivation()
{
    if (!activationPending_)
        return;
    activationPending_ = false;
    runHandler([this] { FormActivate(); });
}

void TForm1::takeFocusBack()
{
    // Asked for here rather than left to the window manager, which may pick another window.
    activationPending_ = true;
    if (isActiveWindow())
        runPendingActivation();
    else
        activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The window closes only when the whole close sequence succeeded.
    event->ignore();
    runHandler([&] {
        FormClose();
        event->accept();
    });
}

void TForm1::Button1Click()
{
    OpenDialog.execute();
    if (!OpenDialog.fileName().empty())
        openFile(OpenDialog.fileName());
}

void TForm1::openFile(const std::string& path)
{
    showFile(readDocument(path), path);
    currentFile_ = path;
}

void TForm1::showFile(Document document, const std::string& path)
{
    Memo1->setDocument(std::move(document));
    // The view is named after the file it shows; the caption stays the program's.
    Memo1->setAccessibleName(QFileInfo(QFile::decodeName(path.c_str())).fileName());
}

namespace {

// The local file a drag carries first; none when its first item is not one.
std::optional<std::string> droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return std::nullopt;
    return QFile::encodeName(data->urls().first().toLocalFile()).toStdString();
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    runHandler([&] {
        if (droppedFile(event->mimeData()))
            event->acceptProposedAction();
    });
}

void TForm1::dropEvent(QDropEvent* event)
{
    runHandler([&] {
        const std::optional<std::string> path = droppedFile(event->mimeData());
        if (!path)
            return;
        event->acceptProposedAction();
        openFile(*path);
    });
}

void TForm1::Fondnoir1Click()
{
    Fondnoir1->setChecked(true);
    Fondblanc1->setChecked(false);
    Memo1->setBackground(Qt::black);
    Memo1->setTextColor(Qt::white);
}

void TForm1::Fondblanc1Click()
{
    Fondnoir1->setChecked(false);
    Fondblanc1->setChecked(true);
    Memo1->setBackground(Qt::white);
    Memo1->setTextColor(Qt::black);
}

void TForm1::Quitter1Click()
{
    // exit(), not quit(): quit() would close the window first and so run FormClose.
    QCoreApplication::exit(0);
}

void TForm1::FormActivate()
{
    // The text read while the program started is for the first activation alone, even one that
    // fails before the file; a later one reads the file again.
    HeadStart* const headStart = std::exchange(headStart_, nullptr);
    // The stored scheme comes before the file: a file that cannot be loaded must not leave the
    // window in the layout's black, which the next close would store over the user's choice.
    readScheme();
    if (currentFile_.empty())
        return;
    if (headStart && headStart->holdsDocument())
        showFile(headStart->takeDocument(), currentFile_);
    else
        showFile(readDocument(currentFile_), currentFile_);
}

void TForm1::Apropos1Click()
{
    if (!form2_) {
        form2_ = std::make_unique<Tform2>(*this);
        connect(form2_.get(), &Tform2::closing, this, &TForm1::takeFocusBack);
    }
    form2_->show();
    form2_->activateWindow();
}

void TForm1::FormClose()
{
    storeScheme();
    assreg();
}

// Makes this program, from where it runs now, the desktop's handler of .nfo and .diz files.
void TForm1::assreg()
{
    const std::string icon = resource(QStringLiteral(":/ostrane.png"));
    const std::string mimePackage = resource(QStringLiteral(":/%1.xml").arg(kDesktopId));
    writeFileTypeRegistration({ownExecutablePath(), icon, mimePackage});
}

// The reader and the writer spell the key and the value differently; the store matches names
// without regard to case, so both reach the same value.
void TForm1::readScheme()
{
    Registry registry;
    registry.setRootKey(RootKey::HKEY_CURRENT_USER);
    registry.openKey("\\SOFTWARE\\Pellvard\\Ostrane");
    if (registry.valueExists("fond") && registry.getDataType("fond") == REG_DWORD)
        fond = static_cast<std::uint8_t>(registry.readInteger("fond") & 0xFF);
    else
        fond = 1;
    if (fond == 1)
        Fondnoir1Click();
    else
        Fondblanc1Click();
}

void TForm1::storeScheme()
{
    fond = Fondnoir1->isChecked() ? 1 : 2;
    Registry registry;
    registry.setRootKey(RootKey::HKEY_CURRENT_USER);
    registry.openKey("\\Software\\Pellvard\\Ostrane");
    registry.writeInteger("Fond", fond);
}

} // namespace ostrane
