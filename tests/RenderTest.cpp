// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/TextView.h"

#include "TestFiles.h"
#include "WidgetHelpers.h"
#include "text/AnsiArt.h"
#include "view/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrane {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// ostrane-render as a file manager or a script runs it: no display of any kind, no Qt platform
// chosen, no home; in `folder` when given, whose name need not be UTF-8.
Outcome render(const QStringList& arguments, const std::string& folder = {})
{
    QProcessEnvironment environment;
    for (const char* name : {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            environment.insert(name, value);
    environment.insert("HOME", "/nonexistent");
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.empty())
        process.setChildProcessModifier([&folder] {
            if (::chdir(folder.c_str()) != 0)
                ::_exit(127);
        });
    process.start(OSTRANE_RENDER, arguments);
    if (!process.waitForFinished(60'000))
        return {-1, {}, "did not finish"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QString q(const std::string& path)
{
    return QString::fromStdString(path);
}

// A picture however large: Qt's reader refuses those over 128 MiB by default.
QImage readPicture(const std::string& path)
{
    QImageReader reader(q(path));
    reader.setAllocationLimit(0);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The view showing `bytes` from the top left, its viewport exactly `size` device pixels.
QImage viewOf(std::string_view bytes, QSize size, int zoom, bool white)
{
    TextView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    std::optional<Document> art = readIfAnsiArt(bytes, 0, false, Document::kMaxCapacity);
    view.setDocument(art ? std::move(*art) : documentOf(bytes));
    view.setZoom(zoom);
    if (white) {
        view.setBackground(Qt::white);
        view.setTextColor(Qt::black);
    }
    view.resize(size);
    view.show();
    return grabbed(view.viewport());
}

// Every byte, the zero last (a blank cell), in lines of 16; then shades, blocks and boxes
// that meet across lines, after tabs that shift them off the 8-column grid.
std::string everyByte()
{
    std::string bytes;
    for (int line = 0; line < 16; ++line) {
        for (int column = 0; column < 16; ++column)
            if (const int byte = line * 16 + column; byte != 0)
                bytes += static_cast<char>(byte);
        bytes += "\r\n";
    }
    for (int line = 0; line < 6; ++line)
        bytes += std::string(static_cast<std::size_t>(line), ' ') + "\t\xB0\xB0\xB1\xB1\xB2\xB2\xDB"
            + "\xC9\xCD\xBB\xBA\xC8\xBC\xDC\xDF\xDD\xDE\t\xB0\xB1\xB2\r\n";
    return bytes + std::string(1, '\0') + "after a zero byte";
}

// ANSI art: every foreground over every background, plain and bold, in letters, blocks and
// shades (whose dots follow the picture), in a screen the cursor moves over.
std::string colourArt()
{
    std::string bytes = "\x1b[2J";
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 8; ++foreground)
            for (const char* bold : {"0", "1"})
                bytes += "\x1b[" + std::string(bold) + ";" + std::to_string(30 + foreground) + ";"
                    + std::to_string(40 + background) + "mA\xB0\xB1\xDB";
        bytes += "\x1b[0m default\r\n";
    }
    return bytes + "\x1b[12;70H\x1b[7mreversed\x1b[0m\xB2\xB2\x1b[3A\x1b[5Dup";
}

TEST(Render, PictureIsWhatTheViewShows)
{
    const TempDir dir;
    std::vector<std::pair<std::string, std::string>> files{{"every byte", everyByte()},
                                                           {"colour art", colourArt()}};
    if (const auto corpus = corpusFolder()) {
        for (const char* name : {"x84-top-caciq-bi.asc", "rtg-tcc.asc", "os2-blkos2-blkos2.txt"})
            files.emplace_back(name, readBytes(*corpus / name));
    } else {
        std::cout << "[ SKIPPED  ] the corpus files: no ../shared/corpus/files\n";
    }
    const struct {
        const char* name;
        QStringList options;
        int zoom;
        bool white;
    } variants[] = {
        {"1x", {}, 1, false}, {"white", {"--white"}, 1, true}, {"2x", {"--scale", "2"}, 2, false}};
    for (const auto& [name, bytes] : files) {
        const std::string input = dir.write("in.nfo", bytes);
        for (const auto& variant : variants) {
            SCOPED_TRACE(name + " " + variant.name);
            const std::string output = dir.path("out.png");
            const Outcome run = render(variant.options + QStringList{q(input), q(output)});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            const QImage picture = readPicture(output);
            ASSERT_FALSE(picture.isNull());
            const QImage view = viewOf(bytes, picture.size(), variant.zoom, variant.white);
            ASSERT_EQ(view.size(), picture.size());
            EXPECT_TRUE(view == picture);
        }
    }
}

TEST(Render, PictureShowsEveryLineAndAtLeast80Columns)
{
    const TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        QStringList options;
        QSize size;
    } cases[] = {
        {"empty file", "", {}, {640, 16}},
        {"one line", "abc", {}, {640, 16}},
        {"final break is no line", "abc\r\n", {}, {640, 16}},
        {"empty line before the end", "a\n\n", {}, {640, 32}},
        {"wide line", std::string(100, 'x') + "\n", {}, {800, 16}},
        {"tabs count to their stops", "\t\t\t\t\t\t\t\t\t\t\tx", {}, {712, 16}},
        {"first lines", "a\nb\nc\n", {"--lines", "2"}, {640, 32}},
        {"widest of the first lines", "a\n" + std::string(120, 'x'), {"--lines", "1"}, {640, 16}},
        {"more lines than the file", "a\nb", {"--lines=9"}, {640, 32}},
        {"scale", "ab", {"--scale", "3"}, {1920, 48}},
        {"a zero byte is a blank", std::string("a\nb\0c\nd\n", 8), {}, {640, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = dir.path("out.png");
        const Outcome run =
            render(c.options + QStringList{q(dir.write("in.nfo", c.bytes)), q(output)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(QImage(q(output)).size(), c.size);
    }
}

TEST(Render, FailsWithOneLineNamingTheFileAndWritesNothing)
{
    const TempDir dir;
    const std::string art = dir.write("art.nfo", "\xDB\xDB");
    const std::string wide = dir.write("wide.nfo", "a\n" + std::string(125'001, '\xDB'));
    const std::string tall = dir.write("tall.nfo", std::string(62'501, '\n'));
    // 700 lines of 12,504 columns: each side well within PNG's, the whole too large.
    std::string tabLines;
    for (int line = 0; line < 700; ++line)
        tabLines += std::string(1563, '\t') + "\n";
    const std::string tabs = dir.write("tabs.nfo", tabLines);
    const std::string notAFolder = dir.write("file", "");
    const std::string output = dir.path("out.png");
    const struct {
        const char* name;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"missing input",
         {q(dir.path("missing.nfo")), q(output)},
         "Impossible d'ouvrir le fichier " + q(dir.path("missing.nfo"))},
        {"a folder as input",
         {q(dir.path("")), q(output)},
         "Impossible d'ouvrir le fichier " + q(dir.path(""))},
        {"unwritable output",
         {q(art), q(notAFolder + "/out.png")},
         "Impossible d'écrire le fichier " + q(notAFolder + "/out.png")},
        // Fewer lines would not make it narrower: no word of --lines.
        {"too wide for PNG",
         {q(wide), q(output)},
         "L'image de " + q(wide)
             + " ferait 1000008 × 32 pixels, et un PNG en a au plus 1000000 de côté"},
        {"too tall for PNG",
         {q(tall), q(output)},
         "L'image de " + q(tall)
             + " ferait 640 × 1000016 pixels, et un PNG en a au plus 1000000 de côté : --lines N "
               "n'en dessine que les N premières lignes"},
        {"too many pixels",
         {q(tabs), q(output)},
         "L'image de " + q(tabs)
             + " ferait 100032 × 11200 pixels, et ostrane-render en dessine au plus 1073741824 : "
               "--lines N n'en dessine que les N premières lignes"},
        {"text with picture options",
         {"--text", "--white", q(art), q(output)},
         "--text écrit tout le texte : --white, --scale, --lines et --thumbnail ne vont pas avec "
         "(ostrane-render --help pour l'aide)"},
        {"unknown option",
         {"--colour", q(art), q(output)},
         "Option inconnue : « --colour » (ostrane-render --help pour l'aide)"},
        {"scale out of range",
         {"--scale", "5", q(art), q(output)},
         "Valeur incorrecte pour --scale : « 5 » (de 1 à 4) (ostrane-render --help pour l'aide)"},
        {"no output",
         {q(art)},
         "Il faut un fichier à dessiner et l'image à écrire (ostrane-render --help pour l'aide)"},
        {"thumbnail with a scale",
         {"--thumbnail", "128", "--scale", "2", q(art), q(output)},
         "Une vignette se dessine à l'échelle 1 : --scale et --thumbnail ne vont pas ensemble "
         "(ostrane-render --help pour l'aide)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = render(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "ostrane-render: " + c.message.toStdString() + "\n");
        EXPECT_FALSE(std::filesystem::exists(output));
    }
    // A picture that cannot be made leaves an older one as it was, and no temporary file.
    dir.write("out.png", "older");
    EXPECT_EQ(render({q(wide), q(output)}).status, 1);
    EXPECT_EQ(readBytes(output), "older");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 6);
}

// However the output's name leads to the file read, the file is left as it was.
TEST(Render, RefusesToWriteOverItsInput)
{
    const TempDir dir;
    const std::string input = dir.write("in.nfo", "\xDB art");
    std::filesystem::create_symlink("in.nfo", dir.path("link.png"));
    std::filesystem::create_hard_link(input, dir.path("hard.png"));
    std::filesystem::create_symlink("in.nfo", dir.path("link.nfo"));
    const struct {
        const char* name;
        QStringList arguments;
        std::string output;
    } cases[] = {
        {"the same name", {q(input), q(input)}, input},
        {"another spelling", {q(input), q(dir.path("./in.nfo"))}, dir.path("./in.nfo")},
        {"a link to the input", {q(input), q(dir.path("link.png"))}, dir.path("link.png")},
        {"a hard link", {q(input), q(dir.path("hard.png"))}, dir.path("hard.png")},
        {"input through a link", {q(dir.path("link.nfo")), q(input)}, input},
        {"thumbnail", {"--thumbnail", "128", q(input), q(input)}, input},
        {"text", {"--text", q(input), q(input)}, input},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = render(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "ostrane-render: Impossible d'écrire le fichier " + c.output
                      + " : c'est le fichier lu, "
                      + c.arguments[c.arguments.size() - 2].toStdString() + ", qui serait perdu\n");
        EXPECT_EQ(readBytes(input), "\xDB art");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.png")));
}

// An output that is a symbolic link is replaced by the new file; the file it led to, which may
// be anyone's, stays as it was.
TEST(Render, ReplacesALinkAtTheOutputNotWhatItLeadsTo)
{
    const TempDir dir;
    const std::string input = dir.write("in.nfo", "abc\r\n");
    const std::string target = dir.write("target", "someone's file");
    for (const char* option : {"--white", "--text"}) {
        SCOPED_TRACE(option);
        const std::string output = dir.path("out");
        std::filesystem::remove(output);
        std::filesystem::create_symlink("target", output);
        const Outcome run = render({option, q(input), q(output)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(std::filesystem::is_symlink(output));
        EXPECT_EQ(readBytes(target), "someone's file");
    }
    EXPECT_EQ(readBytes(dir.path("out")), "abc\n");
}

// What the view shows, as a paste of all of it gives it: UTF-8 with LF line ends, to a file or
// to standard output.
TEST(Render, TextIsWhatTheViewShowsInUtf8)
{
    const TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"empty file", "", ""},
        {"art and accents", "\xC9\xCD\xBB caf\x82\r\n\xDB\xB0\t\x01", "╔═╗ café\n█░\t☺"},
        {"line ends", "a\rb\nc\r\n", "a\nb\nc\n"},
        {"typed on Windows",
         "You\x92ll \x93see\x94 \x96 Gr\xF6\xDF"
         "e",
         "You’ll “see” – Größe"},
        {"an apostrophe in art", "\xDB\xDB\xDB\xDB isn\x92t \xDB\x92\xDB\xDB", "████ isn’t █Æ██"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = dir.write("in.nfo", c.bytes);
        const std::string output = dir.path("out.txt");
        const Outcome toFile = render({"--text", q(input), q(output)});
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        EXPECT_EQ(readBytes(output), c.text);
        const Outcome toStandardOutput = render({"--text", q(input), "-"});
        ASSERT_EQ(toStandardOutput.status, 0) << toStandardOutput.err;
        EXPECT_EQ(toStandardOutput.out, c.text);
        EXPECT_EQ(toStandardOutput.err, "");
    }
    const Outcome missing = render({"--text", q(dir.path("missing.nfo")), "-"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "ostrane-render: Impossible d'ouvrir le fichier " + dir.path("missing.nfo") + "\n");
}

// Thumbnail services such as tumbler open the output file before they run the thumbnailer, and
// read the picture through that handle: the picture must be in the file they hold.
TEST(Render, ThumbnailIsReadableThroughAHandleOpenedBefore)
{
    const TempDir dir;
    const std::string input = dir.write("in.nfo", std::string(80, '\xDB'));
    const std::string output = dir.write("thumbnail.png", "");
    QFile held(q(output));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const Outcome run = render({"--thumbnail", "128", q(input), q(output)});
    ASSERT_EQ(run.status, 0) << run.err;
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(held.readAll(), "png"));
    EXPECT_EQ(picture.size(), QSize(128, 3));
}

TEST(Render, AnswersHelpAndVersion)
{
    const Outcome help = render({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage : ostrane-render [OPTION...] FICHIER IMAGE.png\n"));
    EXPECT_NE(help.out.find("--thumbnail TAILLE"), std::string::npos);
    const Outcome version = render({"--version", "ignored"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ostrane-render (Ostrane) 2.2\n");
}

TEST(Render, ThumbnailIsTheTopOfTheFileReducedByArea)
{
    const TempDir dir;
    // 60 lines of 100 columns: left half full blocks, right half blank; below the top 50 lines
    // and right of 80 columns everything is full, which the thumbnail must not show.
    std::string bytes;
    for (int line = 0; line < 60; ++line)
        bytes += line < 50
            ? std::string(40, '\xDB') + std::string(40, ' ') + std::string(20, '\xDB') + "\r\n"
            : std::string(100, '\xDB') + "\r\n";
    const std::string input = dir.write("top.nfo", bytes);
    // 640 × 800 pixels, reduced to the nearest whole width.
    for (const auto& [size, width] : {std::pair{128, 102}, {256, 205}}) {
        SCOPED_TRACE(size);
        const std::string output = dir.path("thumbnail.png");
        const Outcome run = render({"--thumbnail", QString::number(size), q(input), q(output)});
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage thumbnail(q(output));
        ASSERT_EQ(thumbnail.size(), QSize(width, size));
        const int middle = thumbnail.width() / 2;
        for (int y = 0; y < thumbnail.height(); ++y) {
            for (int x = 0; x < thumbnail.width(); ++x) {
                const int grey = qGray(thumbnail.pixel(x, y));
                // Whole pixels on either side; at the edge between, a share of each.
                if (x < middle - 1) {
                    ASSERT_EQ(grey, 255) << x << "," << y;
                } else if (x > middle) {
                    ASSERT_EQ(grey, 0) << x << "," << y;
                }
            }
        }
        const QFileInfo file(q(input));
        EXPECT_EQ(thumbnail.text("Thumb::URI"),
                  QString::fromLatin1(QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded()));
        EXPECT_EQ(thumbnail.text("Thumb::MTime"),
                  QString::number(file.lastModified().toSecsSinceEpoch()));
        EXPECT_EQ(thumbnail.text("Thumb::Size"), QString::number(bytes.size()));
    }
}

TEST(Render, ThumbnailOfArtIsInColour)
{
    const TempDir dir;
    // Red blocks over the left half of 80 columns, blue blanks over the right.
    std::string bytes;
    for (int line = 0; line < 50; ++line)
        bytes += "\x1b[0;31m" + std::string(40, '\xDB') + "\x1b[44m" + std::string(40, ' ')
            + "\x1b[0m\r\n";
    const std::string output = dir.path("thumbnail.png");
    const Outcome run = render({"--thumbnail", "128", q(dir.write("art.ans", bytes)), q(output)});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage thumbnail(q(output));
    ASSERT_EQ(thumbnail.size(), QSize(102, 128));
    EXPECT_EQ(thumbnail.pixel(10, 64), qRgb(170, 0, 0));
    EXPECT_EQ(thumbnail.pixel(92, 64), qRgb(0, 0, 170));
}

// ansilove's picture of `input`, in its 8 × 16 VGA font; a null picture when it fails.
QImage ansilove(const std::string& input, const std::string& output)
{
    QProcess process;
    process.start("ansilove", {"-f", "80x25", "-o", q(output), q(input)});
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return {};
    return readPicture(output);
}

// The pixels of the cell at (column, row) of an 8 × 16 cell picture; blank past its edges.
std::vector<QRgb> cellPixels(const QImage& picture, int column, int row)
{
    std::vector<QRgb> pixels(8 * 16, qRgb(0, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (picture.valid(column * 8 + x, row * 16 + y))
                pixels[static_cast<std::size_t>(y * 8 + x)] = picture.pixel(column * 8 + x,
                                                                            row * 16 + y);
    return pixels;
}

TEST(Render, ArtAgreesWithAnsiloveCellByCell)
{
    if (QStandardPaths::findExecutable("ansilove").isEmpty())
        GTEST_SKIP() << "no ansilove (scripts/deps --test installs it)";
    const TempDir dir;
    // ansilove's own glyphs, which are not the view's: every byte that is not a control of the
    // sequences, light grey on black, 80 to a row.
    std::vector<int> bytes;
    std::string table = "\x1b[0m";
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\t' && byte != '\n' && byte != '\r' && byte != 0x1A && byte != 0x1B) {
            bytes.push_back(byte);
            table += static_cast<char>(byte);
        }
    const QImage font = ansilove(dir.write("font.ans", table), dir.path("font.png"));
    ASSERT_FALSE(font.isNull());
    std::map<int, std::vector<bool>> ink;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::vector<QRgb> cell = cellPixels(font, int(i % 80), int(i / 80));
        for (const QRgb pixel : cell)
            ink[bytes[i]].push_back(pixel != qRgb(0, 0, 0));
    }
    // The file's default colours as DOS shows them, which the black scheme keeps.
    const auto colour = [](std::uint8_t c) {
        return c < 16                ? kVgaPalette[c]
            : c == kSchemeText       ? kVgaPalette[7]
            : c == kSchemeBrightText ? kVgaPalette[15]
                                     : kVgaPalette[0];
    };

    for (const char* name : {"colours.ans", "moves.ans", "blocks.ans"}) {
        SCOPED_TRACE(name);
        const std::string input = std::string(OSTRANE_ART_DIR) + "/" + name;
        const QImage reference = ansilove(input, dir.path("reference.png"));
        ASSERT_FALSE(reference.isNull());
        const std::optional<Document> art = readIfAnsiArt(readBytes(input), 0, false,
                                                          Document::kMaxCapacity);
        ASSERT_TRUE(art);
        // Every cell of ansilove's picture, 80 columns: the same character (any whose glyph is
        // the same, such as the blanks) in the same colours.
        const int rows = reference.height() / 16;
        int same = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 80; ++column) {
                unsigned char byte = ' ';
                CellColours colours = kDefaultColours;
                if (std::size_t(row) < art->lineCount()
                    && std::size_t(column) < art->line(std::size_t(row)).size()) {
                    const std::size_t at = art->lineStart(std::size_t(row)) + std::size_t(column);
                    byte = static_cast<unsigned char>(art->text()[at]);
                    colours = art->colours()[at];
                }
                std::vector<QRgb> expected;
                for (const bool dot : ink[byte == 0x1A || byte == 0x1B ? ' ' : byte])
                    expected.push_back(colour(dot ? foregroundOf(colours) : backgroundOf(colours)));
                same += cellPixels(reference, column, row) == expected;
            }
        EXPECT_EQ(art->lineCount(), std::size_t(rows));
        const double agreement = 100.0 * same / (rows * 80);
        std::cout << name << ": " << same << " of " << rows * 80
                  << " cells as ansilove draws them (" << agreement << " %)\n";
        EXPECT_GE(agreement, 99.0);
    }
}

// A file manager matches a thumbnail to its file by these keys: the URI with every byte of a
// folder name that is not UTF-8 (here the working folder's), and the time the content last
// changed, not the time its status did.
TEST(Render, ThumbnailKeysNameTheFileByItsBytesAndContentTime)
{
    const TempDir dir;
    const std::string folder = dir.path("caf\xE9");
    std::filesystem::create_directory(folder);
    const std::string input = dir.write("caf\xE9/art #1.nfo", "text\n");
    const timespec times[] = {{1'000'000'000, 0}, {1'000'000'000, 0}}; // September 2001
    ASSERT_EQ(::utimensat(AT_FDCWD, input.c_str(), times, 0), 0);
    const Outcome run = render({"--thumbnail", "128", "art #1.nfo", "out.png"}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // Read from its bytes: Qt's file names are UTF-8.
    const QImage thumbnail =
        QImage::fromData(QByteArray::fromStdString(readBytes(folder + "/out.png")));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.text("Thumb::URI").toStdString(),
              QUrl::fromLocalFile(q(dir.path(""))).toEncoded().toStdString()
                  + "caf%E9/art%20%231.nfo");
    EXPECT_EQ(thumbnail.text("Thumb::MTime").toStdString(), "1000000000");
    EXPECT_EQ(thumbnail.text("Thumb::Size").toStdString(), "5");
}

} // namespace
} // namespace ostrane
