// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "Unit2.h"

#include "TestFiles.h"
#include "WidgetHelpers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QAccessible>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <optional>

namespace ostrane {
namespace {

class Form1Test : public testing::Test {
protected:
    // Takes the focus away to another window of the program and gives it back.
    static void leaveAndComeBack(TForm1& form)
    {
        QWidget other;
        showActive(other);
        other.close();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static std::string shown(const TForm1& form)
    {
        return std::string(form.Memo1->document().text());
    }

    TempDir dir;
};

TEST_F(Form1Test, LaysOutTheWindowAndItsMenu)
{
    TForm1 form("");
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Ostrane");
    EXPECT_EQ(form.size(), QSize(815, 501));
    EXPECT_EQ(form.Memo1->geometry(), form.rect());
    form.resize(600, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Memo1->geometry() == form.rect(); }));
    EXPECT_EQ(form.Memo1->contextMenuPolicy(), Qt::CustomContextMenu);

    const struct {
        QAction* item;
        const char* caption;
        bool separator, checkable, checked;
    } items[] = {
        {form.Ouvrir1, "&Ouvrir", false, false, false},
        {form.N1, "", true, false, false},
        {form.Fondnoir1, "Fond &noir", false, true, true},
        {form.Fondblanc1, "Fond &blanc", false, true, false},
        {form.N2, "", true, false, false},
        {form.Apropos1, "&A propos...", false, false, false},
        {form.Quitter1, "&Quitter", false, false, false},
    };
    const QList<QAction*> actions = form.PopupMenu1->actions();
    ASSERT_EQ(actions.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const auto& expected = items[i];
        SCOPED_TRACE(expected.caption);
        EXPECT_EQ(actions[i], expected.item);
        EXPECT_EQ(expected.item->text(), QString::fromUtf8(expected.caption));
        EXPECT_EQ(expected.item->isSeparator(), expected.separator);
        EXPECT_EQ(expected.item->isCheckable(), expected.checkable);
        EXPECT_EQ(expected.item->isChecked(), expected.checked);
        EXPECT_TRUE(expected.item->shortcut().isEmpty());
        EXPECT_TRUE(expected.item->isEnabled());
        EXPECT_EQ(expected.item->actionGroup(), nullptr); // plain ticks, not radio marks
    }
}

TEST_F(Form1Test, OpensCentredWithItsCaptionOnTheScreen)
{
    // CTest runs this once more on a screen smaller than the window both ways.
    TForm1 form("");
    showActive(form);
    const QRect desktop = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    // Where the window fits its frame is centred; where it does not, its top or left edge,
    // with the caption, stays on the screen, where it can still be grabbed.
    if (frame.width() <= desktop.width()) {
        EXPECT_LE(std::abs(frame.center().x() - desktop.center().x()), 1);
    } else {
        EXPECT_EQ(frame.left(), desktop.left());
    }
    if (frame.height() <= desktop.height()) {
        EXPECT_LE(std::abs(frame.center().y() - desktop.center().y()), 1);
    } else {
        EXPECT_EQ(frame.top(), desktop.top());
    }
}

TEST_F(Form1Test, TheIconIsOne32By32PictureOf16Colours)
{
    const QImage icon(QStringLiteral(":/ostrane.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(icon.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
}

TEST_F(Form1Test, TheMenuOpensOnARightClickAndOnTheMenuKey)
{
    TForm1 form("");
    showActive(form);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(50, 40),
                            form.Memo1->viewport()->mapToGlobal(QPoint(50, 40)));
    QApplication::sendEvent(form.Memo1->viewport(), &click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PopupMenu1->isVisible(); }));
    form.PopupMenu1->close();

    // The menu key, once the view has the focus: the platform turns it into a context menu
    // event for the focus widget.
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(form.Memo1->hasFocus());
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0),
                          form.Memo1->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(form.Memo1, &key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PopupMenu1->isVisible(); }));
    form.PopupMenu1->close();
}

TEST_F(Form1Test, TheViewTakesTheKeysFromTheFirstMoment)
{
    std::string lines;
    for (int line = 0; line < 200; ++line)
        lines += "line " + std::to_string(line) + "\n";
    TForm1 form(dir.write("long.nfo", lines));
    showActive(form);
    ASSERT_TRUE(form.Memo1->hasFocus());
    // Keys go where the window sends them: to its focus widget, with no click first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(form.Memo1->verticalScrollBar()->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PopupMenu1->isVisible(); }));
    form.PopupMenu1->close();
    // Tab gives the focus to nothing else.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form.Memo1->hasFocus());
    // Back from another window, the view has the keys again.
    leaveAndComeBack(form);
    EXPECT_TRUE(form.Memo1->hasFocus());
}

TEST_F(Form1Test, ScreenReadersSeeAFrameAndTheViewNamedAfterItsFile)
{
    const std::string first = dir.write("first.nfo", "first\n");
    TForm1 form(first);
    showActive(form);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Ostrane"));
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(form.Memo1);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("first.nfo"));
    EXPECT_EQ(window->indexOfChild(view), 0);
    // Another file opened names it again; the caption stays.
    {
        const ChooseInFileDialog choose(dir.write("second file.diz", "second\n"));
        form.Ouvrir1->trigger();
    }
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("second file.diz"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ostrane"));
}

TEST_F(Form1Test, TheFirstActivationLoadsTheFileOnce)
{
    const std::string path = dir.write("first.nfo", "\xC9\xCD\xBB\nfirst\n");
    TForm1 form(path);
    EXPECT_EQ(shown(form), ""); // nothing before the window is shown
    showActive(form);
    EXPECT_EQ(shown(form), "\xC9\xCD\xBB\r\nfirst\r\n");

    // Coming back from another window, the menu or a dialog does not load it again.
    dir.write("first.nfo", "changed");
    leaveAndComeBack(form);
    EXPECT_EQ(shown(form), "\xC9\xCD\xBB\r\nfirst\r\n");
}

TEST_F(Form1Test, TheFirstShowingLoadsTheFileWithoutTheFocusAndTheFocusDoesNotLoadItAgain)
{
    // A compositor may never give a new window the focus. Qt's offscreen platform always does,
    // so the window is kept from hearing of it.
    class NoActivation : public QObject {
    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            return event->type() == QEvent::ActivationChange
                || event->type() == QEvent::WindowActivate;
        }
    } noActivation;
    const std::string path = dir.write("unfocused.nfo", "shown\n");
    TForm1 form(path);
    form.installEventFilter(&noActivation);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(form) == "shown\r\n"; }));

    // The focus arriving later is no activation of its own.
    form.removeEventFilter(&noActivation);
    dir.write("unfocused.nfo", "changed");
    leaveAndComeBack(form);
    EXPECT_EQ(shown(form), "shown\r\n");
}

TEST_F(Form1Test, AnEmptyArgumentLoadsNothing)
{
    int boxes = 0;
    const OnModal boxCounter([&](QWidget* modal) {
        ++boxes;
        modal->close();
    });
    TForm1 form("");
    showActive(form);
    QApplication::processEvents();
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(shown(form), "");
}

TEST_F(Form1Test, TheFirstActivationShowsTheTextReadWhileTheProgramStarted)
{
    const std::string path = dir.write("early.nfo", "\xC9\xCD\xBB\nearly\n");
    HeadStart headStart(path);
    TForm1 form(path, &headStart);
    EXPECT_EQ(shown(form), "");
    showActive(form);
    EXPECT_EQ(shown(form), "\xC9\xCD\xBB\r\nearly\r\n");
    EXPECT_FALSE(headStart.holdsDocument());
}

TEST_F(Form1Test, AnErrorAtStartUpShowsExactlyOneBox)
{
    // Read by the first activation itself, or while the program started and taken by it.
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "read while starting" : "read at activation");
        const std::string missing = dir.path("missing.nfo");
        QStringList texts;
        const PressOkOnBoxes closeBox(texts, PressOkOnBoxes::Keep::TitleAndText);
        std::optional<HeadStart> headStart;
        if (early)
            headStart.emplace(missing);
        TForm1 form(missing, headStart ? &*headStart : nullptr);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == 1; })) << texts.size();
        EXPECT_EQ(
            texts.first(),
            QString::fromStdString("Ostrane: Impossible d'ouvrir le fichier " + missing + "."));

        // Active again once the box is gone (a window manager makes it so), the window gives
        // the keys to the view.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_TRUE(form.Memo1->hasFocus());
        // The box gave the focus back to the window; that must not start the load again.
        leaveAndComeBack(form);
        runQueuedEvents();
        EXPECT_EQ(texts.size(), 1);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(shown(form), "");
        EXPECT_EQ(form.Memo1->background(), QColor(Qt::black));
    }
}

TEST_F(Form1Test, TheFileDialogIsMadeWhenOuvrirIsFirstChosen)
{
    TForm1 form("");
    showActive(form);
    EXPECT_TRUE(form.findChildren<QFileDialog*>().isEmpty());
    QString filter;
    {
        const OnModal cancel([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            filter = dialog->selectedNameFilter();
            dialog->reject();
        });
        form.Ouvrir1->trigger();
    }
    EXPECT_TRUE(filter.startsWith("Fichiers NFO & DIZ")) << filter.toStdString();
    EXPECT_EQ(form.findChildren<QFileDialog*>().size(), 1);
}

TEST_F(Form1Test, TheFileDialogSpeaksFrenchWhateverTheLocale)
{
    // Qt's own texts come from its French translation, which the application object installs;
    // the user's locale plays no part.
    TForm1 form("");
    QFileDialog* dialog = form.OpenDialog.dialog();
    QStringList labels;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        labels += label->text();
    QStringList buttons;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        buttons += button->text().isEmpty() ? button->toolTip() : button->text();
    QStringList menu;
    for (const QAction* action : dialog->findChildren<QAction*>())
        if (!action->text().isEmpty())
            menu += action->text();
    QStringList columns;
    const auto* model = dialog->findChild<QFileSystemModel*>();
    for (int column = 0; column < model->columnCount(); ++column)
        columns += model->headerData(column, Qt::Horizontal).toString();

    const struct {
        const char* what;
        const QStringList& seen;
        QStringList french;
    } parts[] = {
        {"labels", labels, {"Voir dans :", "&Nom de fichier :", "Fichiers de type :"}},
        {"buttons", buttons, {"&Ouvrir", "Annuler", "Dossier parent", "Vue détaillée"}},
        {"context menu",
         menu,
         {"&Renommer", "Suppri&mer", "Afficher les fic&hiers cachés", "&Nouveau dossier"}},
        {"columns", columns, {"Nom", "Taille", "Type", "Dernière modification"}},
    };
    for (const auto& part : parts)
        for (const QString& text : part.french)
            EXPECT_TRUE(part.seen.contains(text)) << part.what << " lack \"" << text.toStdString()
                                                  << "\": " << part.seen.join(" | ").toStdString();
}

TEST_F(Form1Test, OuvrirLoadsTheChosenFileAndCancelReloadsIt)
{
    const std::string started = dir.write("started.nfo", "started\n");
    TForm1 form(started);
    showActive(form);

    // Cancel before any choice: nothing happens, and closing the dialog does not run the
    // activation again (which would read the changed start file).
    dir.write("started.nfo", "changed on disk");
    {
        const OnModal cancel([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        form.Ouvrir1->trigger();
    }
    EXPECT_EQ(shown(form), "started\r\n");

    const std::string chosen = dir.write("FILE_ID.DIZ", "chosen\n");
    {
        const ChooseInFileDialog choose(chosen);
        form.Ouvrir1->trigger();
    }
    EXPECT_EQ(shown(form), "chosen\r\n");
    EXPECT_EQ(form.OpenDialog.fileName(), chosen);

    // Cancel after a choice reads the chosen file again from disk.
    dir.write("FILE_ID.DIZ", "chosen, then changed\n");
    QString offered;
    const OnModal cancelAgain([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        offered = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    form.Ouvrir1->trigger();
    EXPECT_EQ(offered, QString::fromStdString(chosen)); // the dialog shows the last name again
    EXPECT_EQ(shown(form), "chosen, then changed\r\n");
}

// Does `act` on the dialog until it closes, three times at most: while the name field's completion
// list is open, the first key or click may only close the list, as it does for a person.
void untilClosed(QFileDialog* dialog, const std::function<void()>& act)
{
    for (int i = 0; i < 3; ++i) {
        act();
        if (QTest::qWaitFor([&] { return !dialog->isVisible(); }, 50))
            return;
    }
}

// A key as the keyboard gives it: to the open popup (the completion list) if there is one, else
// to the widget with the focus in the dialog.
void typeKey(QFileDialog* dialog, Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}

void clickButton(QFileDialog* dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

TEST_F(Form1Test, NothingOfTheDialogStaysOnScreenOrHoldsTheKeyboardAfterItCloses)
{
    const std::string chosen = dir.write("chosen.nfo", "chosen\n");
    dir.write("chosen-too.nfo", "x");
    const auto doubleClickChosen = [&](QFileDialog* dialog) {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        auto* model = dialog->findChild<QFileSystemModel*>();
        QModelIndex file = model->index(QString::fromStdString(chosen));
        if (list->model() != model)
            file = static_cast<QAbstractProxyModel*>(list->model())->mapFromSource(file);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(file).center());
    };
    const struct {
        const char* how;
        std::function<void(QFileDialog*)> close;
        const char* loaded;
    } ways[] = {
        {"Enter", [](QFileDialog* dialog) { typeKey(dialog, Qt::Key_Return); }, "chosen\r\n"},
        {"Ouvrir", [](QFileDialog* dialog) { clickButton(dialog, QDialogButtonBox::Open); },
         "chosen\r\n"},
        {"a double click", doubleClickChosen, "chosen\r\n"},
        {"Annuler", [](QFileDialog* dialog) { clickButton(dialog, QDialogButtonBox::Cancel); }, ""},
        {"Escape", [](QFileDialog* dialog) { typeKey(dialog, Qt::Key_Escape); }, ""},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        TForm1 form("");
        showActive(form);
        const OnModal act([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QString::fromStdString(dir.path("")));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            // Typed: the completion list offers the files the name begins.
            QTest::keyClicks(name, QStringLiteral("chosen.nfo"));
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
            untilClosed(dialog, [&] { way.close(dialog); });
        });
        form.Ouvrir1->trigger();
        // What the folder's listing still finishes after the dialog closed must not bring the
        // list back either.
        QTest::qWait(300);
        EXPECT_EQ(shown(form), way.loaded);
        QStringList visible;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != &form)
                visible += QString::fromUtf8(window->metaObject()->className());
        EXPECT_TRUE(visible.isEmpty()) << visible.join(' ').toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    }
}

TEST_F(Form1Test, TheDialogOffersReleaseFilesWhateverTheirCaseThenEveryFile)
{
    for (const char* name : {"a.nfo", "B.NFO", "FILE_ID.DIZ", "c.Diz", "d.txt", "noext", "nfo"})
        dir.write(name, "x");
    TForm1 form("");
    QFileDialog* dialog = form.OpenDialog.dialog();
    ASSERT_EQ(dialog->nameFilters().size(), 2);
    EXPECT_TRUE(dialog->nameFilters()[0].startsWith("Fichiers NFO & DIZ ("));
    EXPECT_TRUE(dialog->nameFilters()[1].startsWith("Tous les fichiers ("));
    EXPECT_TRUE(dialog->selectedNameFilter().startsWith("Fichiers NFO & DIZ"));

    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QString folder = QString::fromStdString(dir.path(""));
    dialog->setDirectory(folder);
    const auto listed = [&] {
        QStringList names;
        const QModelIndex root = model->index(folder);
        for (int row = 0; row < model->rowCount(root); ++row)
            names += model->index(row, 0, root).data().toString();
        names.sort();
        return names;
    };
    const QStringList releaseFiles{"B.NFO", "FILE_ID.DIZ", "a.nfo", "c.Diz"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == releaseFiles; }))
        << listed().join(' ').toStdString();
    dialog->selectNameFilter(dialog->nameFilters()[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() == 7; }))
        << listed().join(' ').toStdString();
}

TEST_F(Form1Test, QuitterEndsAtOnceWithoutClosingTheWindow)
{
    TForm1 form("");
    showActive(form);
    QTimer::singleShot(0, form.Quitter1, &QAction::trigger);
    EXPECT_EQ(QApplication::exec(), 0);
    // A close would have hidden the window; Quitter leaves it to the end of the program.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Form1Test, TheCloseCommandClosesTheWindow)
{
    TForm1 form("");
    showActive(form);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Form1Test, ADroppedLocalFileIsOpenedAndAnythingElseRefused)
{
    const std::string first = dir.write("first.nfo", "first\n");
    const std::string second = dir.write("second.nfo", "second\n");
    const std::string folder = dir.path("folder");
    std::filesystem::create_directory(folder);
    const std::string missing = dir.path("missing.nfo");
    const auto local = [](const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path));
    };
    const struct {
        const char* name;
        QList<QUrl> urls;
        QString text;      // dragged text instead of addresses
        bool accepted;     // the drop cursor says yes
        std::string shown; // the view's text after the drop
        QString error;     // the error box's text, if any
    } cases[] = {
        {"a file", {local(first)}, {}, true, "first\r\n", {}},
        {"two files: the first", {local(second), local(first)}, {}, true, "second\r\n", {}},
        {"a folder",
         {local(folder)},
         {},
         true,
         "second\r\n",
         QString::fromStdString("Impossible d'ouvrir le fichier " + folder + ".")},
        {"a file that cannot be read",
         {local(missing)},
         {},
         true,
         "second\r\n",
         QString::fromStdString("Impossible d'ouvrir le fichier " + missing + ".")},
        {"a web address", {QUrl("https://example.org/x.nfo")}, {}, false, "second\r\n", {}},
        {"a web address, then a file",
         {QUrl("https://example.org/x.nfo"), local(first)},
         {},
         false,
         "second\r\n",
         {}},
        {"text", {}, "plain text", false, "second\r\n", {}},
    };
    TForm1 form("");
    showActive(form);
    EXPECT_TRUE(form.acceptDrops());
    QWidget* target = form.Memo1->viewport();
    const QPoint at = target->rect().center();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        else
            data.setText(c.text);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        QStringList errors;
        {
            const PressOkOnBoxes closeBox(errors);
            if (c.accepted) {
                QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(target, &drop);
                EXPECT_TRUE(drop.isAccepted());
            }
        }
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_EQ(shown(form), c.shown);
    }
}

// The file a drop showed is the one the next activation reads again, as after the about box;
// a drop that could not be read leaves it so.
TEST_F(Form1Test, ADroppedFileIsTheOneTheNextActivationReads)
{
    const std::string dropped = dir.write("dropped.nfo", "dropped\n");
    TForm1 form(dir.write("started.nfo", "started\n"));
    showActive(form);
    const auto drop = [&](const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const QPoint at = form.Memo1->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.Memo1->viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.Memo1->viewport(), &event);
    };
    drop(dropped);
    ASSERT_EQ(shown(form), "dropped\r\n");
    QStringList errors;
    {
        const PressOkOnBoxes closeBox(errors);
        drop(dir.path("missing.nfo"));
    }
    EXPECT_EQ(errors.size(), 1);

    dir.write("dropped.nfo", "dropped, then changed\n");
    form.Apropos1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.aboutBox()));
    form.aboutBox()->OKBtn->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(form) == "dropped, then changed\r\n"; }))
        << shown(form);
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
} // namespace ostrane
