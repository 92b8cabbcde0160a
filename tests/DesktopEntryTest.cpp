// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "AppInfo.h"
#include "desktop/DesktopEntry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

using namespace ostrane;

// A desktop entry read back as the Desktop Entry Specification says, written here apart from
// the program's writer so that both must agree with the specification, not with each other.
class EntryReader {
public:
    // Walks the text line by line and keeps only the keys under [Desktop Entry]; keys before a
    // group header or in another group are dropped, and a key given twice keeps its last value.
    explicit EntryReader(const std::string& text)
    {
        std::string group;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            // A last line without a line break runs to the end of the text; pos then lands one
            // past the size, which also ends the loop.
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            if (line.empty() || line[0] == '#')
                continue;
            if (line[0] == '[') {
                group = line;
            } else if (group == "[Desktop Entry]") {
                const std::size_t equals = line.find('=');
                // The check does not stop the reading: without an equals sign, equals + 1 wraps to
                // 0 and the whole line is stored as both key and value.
                EXPECT_NE(equals, std::string::npos) << line;
                // The escapes of string values come off here, before command() takes off the
                // quoting of Exec. Inside quotes, four backslashes in the file become two here and
                // one in the argument.
                values[line.substr(0, equals)] = unescaped(line.substr(equals + 1));
            }
        }
    }

    // The arguments of Exec with the file to open in place of %f.
    std::vector<std::string> command(const std::string& file) const
    {
        const std::string exec = values.at("Exec");
        std::vector<std::string> arguments;
        std::string argument;
        // Kept apart from the argument's text so that an empty pair of quotes still counts as an
        // argument, while a run of blanks adds none.
        bool inArgument = false;
        bool quoted = false;
        for (std::size_t i = 0; i < exec.size(); ++i) {
            const char c = exec[i];
            // Tested before the quoted state because %% means a percent sign inside quotes and
            // outside. In "%%f" the first two characters give %, and the f stays a plain letter.
            if (c == '%') {
                const char code = i + 1 < exec.size() ? exec[++i] : '\0';
                if (code == '%') {
                    argument += '%';
                } else if (code == 'f' && !quoted) {
                    // The file name goes in as it is and is not scanned again, so blanks or quotes
                    // in it cannot split the argument.
                    argument += file;
                } else {
                    ADD_FAILURE() << "field code %" << code << " in " << exec;
                }
                inArgument = true;
            } else if (quoted) {
                if (c == '\\') {
                    const char next = i + 1 < exec.size() ? exec[++i] : '\0';
                    // A backslash that ends Exec gives a zero byte here, which is not in the set
                    // and so fails too.
                    EXPECT_NE(std::string("\"`$\\").find(next), std::string::npos)
                        << "\\" << next << " inside quotes in " << exec;
                    argument += next;
                } else if (c == '"') {
                    // Closing the quotes does not end the argument; the next blank or the end of
                    // Exec does.
                    quoted = false;
                } else {
                    argument += c;
                }
            } else if (c == ' ') {
                if (inArgument)
                    arguments.push_back(argument);
                argument.clear();
                inArgument = false;
            } else if (c == '"') {
                EXPECT_FALSE(inArgument) << "a quote inside an argument in " << exec;
                quoted = inArgument = true;
            } else {
                EXPECT_EQ(std::string("\t\n'\\><~|&;$*?#()`").find(c), std::string::npos)
                    << "reserved character '" << c << "' outside quotes in " << exec;
                argument += c;
                inArgument = true;
            }
        }
        EXPECT_FALSE(quoted) << "quote not closed in " << exec;
        if (inArgument)
            arguments.push_back(argument);
        return arguments;
    }

    std::map<std::string, std::string> values;

private:
    static std::string unescaped(const std::string& raw)
    {
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            switch (raw[++i]) {
            case 's': value += ' '; break;
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case '\\': value += '\\'; break;
            // An unknown escape keeps its backslash, so a lone \$ reaches command() unchanged, as
            // does \\$ once its pair is reduced.
            default: value += '\\', value += raw[i];
            }
        }
        return value;
    }
};

// desktop-file-validate's verdict on the file: empty when it has nothing to say.
std::string validatorComplaints(const std::string& path)
{
    // Error output joins the normal output, so a shell that cannot find the tool is reported as
    // well. The path must not contain a single quote, which would end the quoting early.
    const std::string command = "desktop-file-validate '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "cannot run desktop-file-validate";
    std::string output;
    char chunk[512];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, got);
    const int status = ::pclose(pipe);
    // The status counts only when nothing was printed. It is the raw wait status, so on Linux an
    // exit code of 1 reads as 256.
    if (status != 0 && output.empty())
        output = "desktop-file-validate failed with status " + std::to_string(status);
    return output;
}

TEST(DesktopEntryTest, NamesTheProgramItsIconAndTheReleaseFileType)
{
    const EntryReader entry(desktopEntry("/usr/bin/ostrane"));
    EXPECT_EQ(entry.values.at("Type"), "Application");
    EXPECT_EQ(entry.values.at("Name"), "Ostrane");
    EXPECT_EQ(entry.values.at("Icon"), kDesktopId);
    EXPECT_EQ(entry.values.at("MimeType"), "text/x-nfo;");
    // A plain path stays unquoted: simple readers of Exec, such as xdg-open on a desktop it
    // does not know, cut it at the first blank and do not remove quotes.
    EXPECT_EQ(entry.values.at("Exec"), "/usr/bin/ostrane %f");
}

// The registration's entry and the installed one are the same but for Exec, so the desktop shows
// the program alike whichever of the two it finds first.
TEST(DesktopEntryTest, IsTheInstalledEntry)
{
    std::string installed = readBytes(OSTRANE_DESKTOP_TEMPLATE);
    ASSERT_FALSE(installed.empty());
    const auto fill = [&](const std::string& name, const std::string& value) {
        const std::string placeholder = "@" + name + "@";
        // Each search restarts from the beginning until no placeholder is left, so a value must
        // never contain its own placeholder or the loop would not end.
        for (std::size_t at; (at = installed.find(placeholder)) != std::string::npos;)
            installed.replace(at, placeholder.size(), value);
    };
    fill("OSTRANE_NAME", kApplicationTitle);
    fill("OSTRANE_DESKTOP_ID", kDesktopId);
    fill("OSTRANE_EXEC", "/usr/bin/ostrane");
    EXPECT_EQ(desktopEntry("/usr/bin/ostrane"), installed);
}

// Each folder name goes through desktopEntry() and back through EntryReader, which must give
// exactly two arguments: the executable and the file.
TEST(DesktopEntryTest, AnyExecutablePathComesBackWhole)
{
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"plain", "bin"},
        {"blank", "my programs"},
        {"double quote", "say \"hi\""},
        {"single quote", "l'outil"},
        {"dollar", "$HOME"},
        {"percent", "100% %f %%"},
        {"backtick", "`id`"},
        {"backslash", "back\\slash"},
        {"trailing backslash", "ends in \\"},
        {"everything at once", " \"'$%`\\ "},
        {"shell characters", "~a;b|c&d<e>f*g?h#i(j)"},
        {"tab and line break", "tab\there\nnext line"},
        {"accents", "Téléchargements été"},
        {"equals and field-code look-alikes", "a=b %u %F"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string executable = dir.path(c.folder) + "/ostrane";
        const std::string file = "/home/me/FILE_ID.DIZ";
        const std::string text = desktopEntry(executable);
        const std::string path = dir.write(std::string(kDesktopId) + ".desktop", text);

        EXPECT_EQ(validatorComplaints(path), "") << text;
        // The parentheses around the vector keep the comma in its braces from splitting the
        // macro's arguments.
        EXPECT_EQ(EntryReader(text).command(file), (std::vector<std::string>{executable, file}))
            << text;
    }
}

} // namespace
