// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "Unit2.h"

#include "ScopedVariable.h"
#include "TestFiles.h"
#include "WidgetHelpers.h"

#include "store/RegistryText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace ostrane {
namespace {

// Checks how the form picks, switches and stores its black or white scheme, with the registry kept
// as a text file below XDG_CONFIG_HOME. The fixture points that variable at a temporary folder
// before a test makes a form. A test then typically writes the store, activates a form, and
// compares what the window shows with what the file holds. Activation reads the "Fond" value, a
// successful close writes it, and Quitter1 ends the event loop without writing, so the order of
// these calls decides each expected result.
const std::string kKey = "HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane";
const std::string kSection = "[" + kKey + "]\n";
const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";

class SchemeTest : public testing::Test {
protected:
    // "black" or "white" when the view's colours and the two check marks agree on it.
    static std::string scheme(const TForm1& form)
    {
        // Reads the scheme from the check marks first, then holds the colours against it. A
        // disagreement comes back as a phrase that equals neither "black" nor "white", so the
        // caller's comparison fails and prints the reason.
        const bool black = form.Fondnoir1->isChecked();
        if (form.Fondblanc1->isChecked() == black)
            return "both or no check mark";
        const QColor background = black ? Qt::black : Qt::white;
        const QColor text = black ? Qt::white : Qt::black;
        if (form.Memo1->background() != background || form.Memo1->textColor() != text)
            return "colours unlike the check marks";
        return black ? "black" : "white";
    }

    std::string store() const { return dir.path("config/ostrane/HKEY_CURRENT_USER.reg"); }
    void writeStore(const std::string& bytes) const
    {
        // dir.write opens a file but makes no folders, so they have to exist first.
        std::filesystem::create_directories(dir.path("config/ostrane"));
        dir.write("config/ostrane/HKEY_CURRENT_USER.reg", bytes);
    }
    // The stored "Fond": "dword N", "another type" or "none".
    std::string storedFond() const
    {
        // readBytes throws when there is no file, so this may be called only once a form's
        // activation or writeStore has created one.
        const RegistryText file = RegistryText::parse(readBytes(store()));
        const std::optional<RegistryValue> fond = file.findValue(kKey, "Fond");
        if (!fond)
            return "none";
        // The type is tested before the data is read as a number, so a string or binary value is
        // reported as such.
        if (fond->type != REG_DWORD)
            return "another type";
        return "dword " + std::to_string(dwordNumber(fond->data));
    }

    // Declared before config, whose initialiser uses its path. Members go in reverse order, so the
    // variable gets its old value back before the folder is removed.
    TempDir dir;
    const ScopedVariable config{"XDG_CONFIG_HOME", dir.path("config")};
};

// What is stored decides the scheme at the first activation; reading never loses anything in
// the file, and leaves the key there.
TEST_F(SchemeTest, TheStoredValueGivesTheScheme)
{
    // Large, yet within the largest store that is read.
    const std::string big(3 << 20, 'x');
    // A missing value, or one that is not a dword, gives black. For a dword the lowest byte
    // decides: 1 gives black and anything else white, so 257 (0x101) is black while 256 (0x100) is
    // white.
    const struct {
        const char* name;
        std::optional<std::string> file; // none: no file at all
        const char* scheme;
    } cases[] = {
        {"no file", std::nullopt, "black"},
        {"empty file", "", "black"},
        {"key without the value", kHeader + kSection, "black"},
        {"dword 1", kSection + "\"Fond\"=dword:00000001\n", "black"},
        {"dword 2", kSection + "\"Fond\"=dword:00000002\n", "white"},
        {"dword 0", kSection + "\"Fond\"=dword:00000000\n", "white"},
        {"dword 3", kSection + "\"Fond\"=dword:00000003\n", "white"},
        {"dword 256", kSection + "\"Fond\"=dword:00000100\n", "white"},
        {"dword 257, lowest byte 1", kSection + "\"Fond\"=dword:00000101\n", "black"},
        {"string \"2\"", kSection + "\"Fond\"=\"2\"\n", "black"},
        {"binary 02", kSection + "\"Fond\"=hex:02\n", "black"},
        {"binary of a dword's size", kSection + "\"Fond\"=hex:02,00,00,00\n", "black"},
        {"other letter case",
         "[hkey_current_user\\SOFTWARE\\pellvard\\OSTRANE]\n\"FOND\"=dword:2\n", "white"},
        {"CR LF and byte-order mark",
         "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[" + kKey
             + "]\r\n\"Fond\"=dword:00000002\r\n",
         "white"},
        {"truncated in the value", kSection + "\"Fond\"=dwo", "black"},
        {"truncated after the value", kSection + "\"Fond\"=dword:00000002\n\"Other\"=\"ab",
         "white"},
        {"binary garbage", std::string("\x00\xFF\xFE[\"Fond\"=\x01\n\r\x80", 14), "black"},
        {"garbage before the value",
         std::string("\x00\xFF\n\xFE\x80\n", 6) + kSection + "\"Fond\"=dword:2\n", "white"},
        {"key line without its bracket", "[" + kKey + "\n\"Fond\"=dword:00000002\n", "black"},
        {"3 MiB string as the value", kSection + "\"Fond\"=\"" + big + "\"\n", "black"},
        {"3 MiB value beside it", kSection + "\"Big\"=\"" + big + "\"\n\"Fond\"=dword:2\n",
         "white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share the fixture's one folder, so the store left by the row before must go, or
        // "no file" would find one.
        std::filesystem::remove_all(dir.path("config"));
        if (c.file)
            writeStore(*c.file);
        // With no file this is empty, which parses as a store without the key.
        const std::string before = c.file.value_or("");
        // The parser itself says whether the key was there, so damaged rows need no flag of their
        // own.
        const bool hadKey = RegistryText::parse(before).hasKey(kKey);

        TForm1 form("");
        // The stored value is read on activation, so constructing the form is not enough.
        showActive(form);
        EXPECT_EQ(scheme(form), c.scheme);

        // Throws if the file is still missing, so the "no file" row also shows that activation
        // creates it.
        const std::string after = readBytes(store());
        EXPECT_TRUE(RegistryText::parse(after).hasKey(kKey));
        if (hadKey) {
            // The comparison stands inside EXPECT_TRUE, so a failure prints the message and not
            // two texts of up to 3 MiB.
            EXPECT_TRUE(after == before) << "the file changed although the key was there";
        } else {
            // The added key may only follow the old bytes, even where those are garbage.
            EXPECT_TRUE(after.starts_with(before)) << "the file lost bytes when the key was added";
        }
    }
}

TEST_F(SchemeTest, TheMenuItemsSwitchTheSchemeAndStoreNothing)
{
    TForm1 form("");
    showActive(form);
    // Taken after the activation, which adds the key to the empty store; taken earlier, there
    // would be no file to read.
    const std::string stored = readBytes(store());
    // Each item is also triggered twice running: choosing the scheme already shown must keep its
    // check mark and not toggle it off.
    const struct {
        QAction* item;
        const char* scheme;
    } steps[] = {
        {form.Fondblanc1, "white"}, {form.Fondblanc1, "white"}, {form.Fondnoir1, "black"},
        {form.Fondnoir1, "black"},  {form.Fondblanc1, "white"},
    };
    for (const auto& step : steps) {
        step.item->trigger();
        EXPECT_EQ(scheme(form), step.scheme) << step.item->text().toStdString();
    }
    EXPECT_EQ(readBytes(store()), stored);
}

TEST_F(SchemeTest, TheCloseCommandStoresTheSchemeForTheNextStart)
{
    // The rounds depend on their order: the second expects the "dword 2" that the first one
    // stored.
    const struct {
        // A pointer to member, because each round makes a form of its own and the action does not
        // exist yet here.
        QAction* TForm1::*item;
        const char* storedBefore;
        const char* storedAfter;
        const char* shownNext;
    } rounds[] = {
        {&TForm1::Fondblanc1, "none", "dword 2", "white"},
        {&TForm1::Fondnoir1, "dword 2", "dword 1", "black"},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.storedAfter);
        {
            TForm1 form("");
            showActive(form);
            (form.*round.item)->trigger();
            // Still the old value, which shows that the menu item alone stores nothing and the
            // close does.
            EXPECT_EQ(storedFond(), round.storedBefore);
            EXPECT_TRUE(form.close());
            EXPECT_EQ(storedFond(), round.storedAfter);
        }
        // A second form stands for the next start of the program; it is never closed by command,
        // so it does not store anything for the following round.
        TForm1 next("");
        showActive(next);
        EXPECT_EQ(scheme(next), round.shownNext);
    }
    // The key keeps the spelling of the reader, which created it; the value that of the writer.
    EXPECT_EQ(readBytes(store()),
              kHeader
                  + "[HKEY_CURRENT_USER\\SOFTWARE\\Pellvard\\Ostrane]\n"
                    "\"Fond\"=dword:00000001\n");
}

TEST_F(SchemeTest, QuitterLeavesTheStoredSchemeAsItWas)
{
    writeStore(kHeader + kSection + "\"Fond\"=dword:00000002\n");
    {
        TForm1 form("");
        showActive(form);
        // The form has to start out white, or the switch to black below would prove nothing.
        ASSERT_EQ(scheme(form), "white");
        form.Fondnoir1->trigger();
        // Queued so that it fires inside exec(), which would otherwise have nothing to end it.
        QTimer::singleShot(0, form.Quitter1, &QAction::trigger);
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_EQ(storedFond(), "dword 2");
    TForm1 next("");
    showActive(next);
    EXPECT_EQ(scheme(next), "white");
}

// The activation that follows the about box reads the stored scheme again, over a choice made
// since the last close.
TEST_F(SchemeTest, AfterTheAboutBoxTheStoredSchemeComesBack)
{
    writeStore(kHeader + kSection + "\"Fond\"=dword:00000002\n");
    TForm1 form("");
    showActive(form);
    ASSERT_EQ(scheme(form), "white");
    form.Fondnoir1->trigger();
    ASSERT_EQ(scheme(form), "black");
    form.Apropos1->trigger();
    ASSERT_NE(form.aboutBox(), nullptr);
    // Activation arrives through the event loop, so it is waited for before the box is used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.aboutBox(); }));
    form.aboutBox()->OKBtn->click();
    // This return of the activation is what makes the form read the store again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }));
    EXPECT_EQ(scheme(form), "white");
    // Black was chosen but never stored, so the file still says 2.
    EXPECT_EQ(storedFond(), "dword 2");
}

// A file named on the command line that cannot be loaded does not cost the user the stored
// scheme: the window shows it, and the next close stores it again.
TEST_F(SchemeTest, AFailedLoadAtStartUpStillShowsAndKeepsTheStoredScheme)
{
    writeStore(kHeader + kSection + "\"Fond\"=dword:00000002\n");
    QStringList boxes;
    // In place before the form exists, so that a box is pressed away whenever the load reports its
    // failure. The list is declared first and so outlives it.
    const PressOkOnBoxes closeBox(boxes);
    TForm1 form(dir.path("missing.nfo"));
    form.show();
    form.activateWindow();
    // Waits for the box and not for the window, since the box is what proves that the load was
    // tried.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1; }));
    EXPECT_TRUE(boxes.first().startsWith("Impossible d'ouvrir le fichier "));
    EXPECT_EQ(scheme(form), "white");
    EXPECT_TRUE(form.close());
    EXPECT_EQ(storedFond(), "dword 2");
    // Lets anything still pending run, so that a second box would be counted below.
    runQueuedEvents();
    EXPECT_EQ(boxes.size(), 1);
}

// When the scheme cannot be stored the error box says so, the window stays, every close tries
// the whole sequence again, and "&Quitter" still ends the program.
TEST_F(SchemeTest, ARefusedWriteKeepsTheWindowOpen)
{
    // The path leads through a regular file, so no folder can be made there, whatever rights the
    // test runs with. This covers the fixture's setting of the same variable until the test ends.
    const ScopedVariable blocked("XDG_CONFIG_HOME",
                                 dir.write("file", "a file, not a folder") + "/config");
    // Where the file-type registration would write, had the close sequence gone on to it.
    std::filesystem::create_directories(dir.path("data"));
    const ScopedVariable data("XDG_DATA_HOME", dir.path("data"));
    QStringList boxes;
    const PressOkOnBoxes closeBox(boxes, PressOkOnBoxes::Keep::TitleAndText);
    TForm1 form("");
    showActive(form);
    EXPECT_EQ(scheme(form), "black");
    EXPECT_TRUE(boxes.isEmpty()) << "reading reports nothing";
    form.Fondblanc1->trigger();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_FALSE(form.close());
        // Stops the test if no box came, since last() needs an entry. The count also shows one box
        // for each attempt.
        ASSERT_EQ(boxes.size(), attempt);
        EXPECT_EQ(boxes.last(), "Ostrane: Echec à la définition des données pour 'Fond'");
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(readBytes(dir.path("file")), "a file, not a folder");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("data"))) << "the close went on past the scheme";
    // Run after two refused closes, to show that this way out does not depend on the store.
    QTimer::singleShot(0, form.Quitter1, &QAction::trigger);
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
} // namespace ostrane
