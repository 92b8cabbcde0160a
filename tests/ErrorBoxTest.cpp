#include "platform/ErrorBox.h"

#include "WidgetHelpers.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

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

} // namespace
} // namespace ostrane
