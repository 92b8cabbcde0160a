// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "report/ErrorBox.h"

#include "OwnAllocationFailure.h"
#include "WidgetHelpers.h"
#include "files/FileFailures.h"
#include "text/Document.h"
#include "view/TextView.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <new>

namespace ostrane {
namespace {

TEST(ErrorBox, AddsAFullStopAfterBytesThatSortAfterIt)
{
    const struct {
        std::string message, shown;
    } cases[] = {
        {"Impossible d'ouvrir le fichier /tmp/a.nfo", "Impossible d'ouvrir le fichier /tmp/a.nfo."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"Echec à la définition des données pour ''", "Echec à la définition des données pour ''"},
        {"ends in a blank ", "ends in a blank "},
        {"ends in a full stop.", "ends in a full stop."},
        {"ends in a hyphen-", "ends in a hyphen-"},
        {"ends in a slash/", "ends in a slash/."},
        {"Le texte dépasse la capacité du mémo", "Le texte dépasse la capacité du mémo."},
        {"ends in é", "ends in é."},
        {"", ""},
        // Control characters in a file name are shown, not obeyed: the message stays one
        // paragraph. The full stop follows the message's own last byte.
        {"Impossible d'ouvrir le fichier /tmp/a\nb.nfo",
         "Impossible d'ouvrir le fichier /tmp/a\\nb.nfo."},
        {"Impossible d'ouvrir le fichier /tmp/x\n", "Impossible d'ouvrir le fichier /tmp/x\\n"},
        {"tab\there, return\r, escape \x1B, delete \x7F.",
         "tab\\there, return\\r, escape \\x1B, delete \\x7F."},
        {"high bytes stay: caf\xC3\xA9", "high bytes stay: caf\xC3\xA9."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorBoxText(c.message), c.shown) << c.message;
}

TEST(ErrorBox, AFailingHandlerIsReportedInOneBoxAndTheProgramGoesOn)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    const OnModal inspect([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    bool after = false;
    runHandler([] { throw cannotOpen("/nowhere/x.nfo"); });
    runHandler([&] { after = true; });
    EXPECT_EQ(title, "Ostrane");
    EXPECT_EQ(text, "Impossible d'ouvrir le fichier /nowhere/x.nfo.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_TRUE(after);
}

// What the box that opens while `act` runs says; its OK button is clicked.
struct BoxSeen {
    QString text;
    // Every name, description and value a screen reader finds in the box.
    QStringList accessibleTexts;
    int labelNeeds = 0; // the narrowest the label can be, in pixels
    int boxWidth = 0;
};

BoxSeen boxShownBy(const std::function<void()>& act)
{
    BoxSeen seen;
    const OnModal inspect([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen.text = box->text();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        seen.labelNeeds = label->minimumSizeHint().width();
        seen.boxWidth = box->width();
        const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* at) {
            for (const QAccessible::Text kind :
                 {QAccessible::Name, QAccessible::Description, QAccessible::Value})
                seen.accessibleTexts += at->text(kind);
            for (int i = 0; i < at->childCount(); ++i)
                collect(at->child(i));
        };
        collect(QAccessible::queryAccessibleInterface(box));
        box->button(QMessageBox::Ok)->click();
    });
    act();
    return seen;
}

TEST(ErrorBox, AVeryLongPathWrapsWithinTheBox)
{
    std::string path;
    while (path.size() < 3800)
        path += "/un-dossier-au-nom-bien-long-" + std::to_string(path.size());
    path += "/" + std::string(200, 'x') + ".nfo";
    const BoxSeen seen = boxShownBy([&] { showErrorBox(cannotOpen(path).what()); });
    EXPECT_LE(seen.labelNeeds, seen.boxWidth);
    // Only places to break were added.
    QString text = seen.text;
    text.remove(QChar(0x200B));
    EXPECT_EQ(text.toStdString(), "Impossible d'ouvrir le fichier " + path + ".");
    // A screen reader reads the message as it is, without them.
    EXPECT_TRUE(seen.accessibleTexts.contains(text));
    for (const QString& read : seen.accessibleTexts)
        EXPECT_FALSE(read.contains(QChar(0x200B))) << read.left(60).toStdString();
}

TEST(ErrorBox, BelongsToTheShownWindowWhileNoneHasTheFocus)
{
    // Shown but not yet activated, as a new window on a desktop that gives it no focus.
    QWidget window;
    window.show();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* owner = nullptr;
    const OnModal inspect([&](QWidget* modal) {
        owner = modal->parentWidget();
        modal->close();
    });
    showErrorBox("Impossible d'ouvrir le fichier /tmp/x");
    EXPECT_EQ(owner, &window);
}

// Makes the program's next own allocation fail when `type` reaches `target`, after every filter
// of Qt's and just before the widget's own handler runs.
class FailOnEvent : public QObject {
public:
    FailOnEvent(QObject* target, QEvent::Type type) : type_(type)
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_) {
            failNextOwnAllocation();
            type_ = QEvent::None;
        }
        return false;
    }

private:
    QEvent::Type type_;
};

TEST(ErrorBox, TheViewReportsAFailureInItsPaintOrKeyHandlerAndGoesOn)
{
    // In the checked build (scripts/test), a failure that unwound through Qt's frames to the
    // application object stops the suite: here it must be caught in the view's handler itself.
    TextView view;
    view.setDocument(Document::fromFileBytes(std::string(200, '\xDB'), Document::kMaxCapacity));
    view.resize(300, 200);
    showActive(view);
    view.selectAll();
    const struct {
        const char* name;
        QObject* target;
        QEvent::Type type;
        std::function<void()> deliver;
    } cases[] = {
        {"a paint", view.viewport(), QEvent::Paint, [&] { view.viewport()->repaint(); }},
        {"Ctrl+C", &view, QEvent::KeyPress,
         [&] { QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FailOnEvent failure(c.target, c.type);
        EXPECT_EQ(boxShownBy(c.deliver).text, QString::fromUtf8("Mémoire insuffisante."));
    }
    // The view goes on: it copies, and paints its blocks.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(200, QChar(0x2588)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, 100)); // no selection
    view.viewport()->repaint();
    EXPECT_TRUE(hasInk(grabbed(view.viewport()), QRect(0, 0, 4, 4)));
}

} // namespace
} // namespace ostrane
