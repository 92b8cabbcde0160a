#include "platform/ErrorBox.h"

#include "WidgetHelpers.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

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

// A widget whose key handler fails as a view's copy can: out of memory, or with a message.
class FailingWidget : public QWidget {
public:
    std::function<void()> fail;

protected:
    void keyPressEvent(QKeyEvent*) override { fail(); }
};

TEST(ErrorBox, EveryEventHandlerReportsItsFailureAndTheProgramGoesOn)
{
    FailingWidget widget;
    showActive(widget);
    const struct {
        const char* name;
        std::function<void()> fail;
        std::function<void()> deliver;
        QString shown;
    } cases[] = {
        {"out of memory in a key handler", [] { throw std::bad_alloc(); },
         [&] { QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier); },
         QString::fromUtf8("Mémoire insuffisante.")},
        {"a failure in a key handler", [] { throw cannotOpen("/tmp/x"); },
         [&] { QTest::keyClick(&widget, Qt::Key_Insert, Qt::ControlModifier); },
         QStringLiteral("Impossible d'ouvrir le fichier /tmp/x.")},
    };
    for (const auto& c : cases) {
        widget.fail = c.fail;
        EXPECT_EQ(boxShownBy(c.deliver).text, c.shown) << c.name;
    }
    bool after = false;
    widget.fail = [&] { after = true; };
    QTest::keyClick(&widget, Qt::Key_A);
    EXPECT_TRUE(after);
}

} // namespace
} // namespace ostrane
