// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "AppInfo.h"
#include "files/AtomicFile.h"
#include "files/FileFailures.h"
#include "files/FileUri.h"
#include "files/ReadDocument.h"
#include "files/WriteInPlace.h"
#include "render/DocumentPicture.h"
#include "render/PngFile.h"
#include "render/RenderCommandLine.h"
#include "render/Thumbnail.h"
#include "text/CodePage.h"
#include "text/Failure.h"

#include <algorithm>
#include <iostream>
#include <sys/stat.h>

using namespace ostrane;

namespace {

// More than the top of a file that a thumbnail shows holds, unless its lines are very long.
constexpr std::size_t kThumbnailBytes = std::size_t{64} << 10;

std::string size(std::uint64_t width, std::uint64_t height)
{
    return std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

// Writing the output would destroy the input: the same file, whatever names or links lead to it.
void refuseToOverwriteInput(const RenderCommand& command)
{
    struct stat input {
    }, output{};
    if (::stat(command.input.c_str(), &input) == 0 && ::stat(command.output.c_str(), &output) == 0
        && input.st_dev == output.st_dev && input.st_ino == output.st_ino)
        throw Failure("Impossible d'écrire le fichier " + command.output
                      + " : c'est le fichier lu, " + command.input + ", qui serait perdu");
}

void checkPictureSize(const RenderCommand& command, const PictureFrame& frame)
{
    const std::uint64_t width = frame.width(), height = frame.height();
    std::string excess;
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        excess = "un PNG en a au plus " + std::to_string(kMaxPictureSide) + " de côté";
    else if (width * height > kMaxPictureArea)
        excess = "ostrane-render en dessine au plus " + std::to_string(kMaxPictureArea);
    else
        return;
    std::string message = "L'image de " + command.input + " ferait " + size(width, height) + ", et "
        + excess;
    // Fewer lines help unless the lines are too wide (a line of the widest fits the area).
    if (width <= kMaxPictureSide)
        message += " : --lines N n'en dessine que les N premières lignes";
    throw Failure(message);
}

Document read(const RenderCommand& command)
{
    try {
        return command.thumbnail != 0 ? readDocumentStart(command.input, kThumbnailBytes)
                                      : readDocument(command.input);
    } catch (const std::bad_alloc&) {
        throw Failure("Mémoire insuffisante pour lire " + command.input);
    } catch (const Failure& failure) {
        // Every failure names the file; the open failure already does.
        if (failure.what() == std::string(cannotOpen(command.input).what()))
            throw;
        throw Failure(std::string(failure.what()) + " : " + command.input);
    }
}

// The keys that the freedesktop.org thumbnail specification asks of a thumbnail of a local file.
std::vector<std::pair<QString, QString>> thumbnailKeys(const std::string& input)
{
    std::vector<std::pair<QString, QString>> keys;
    keys.emplace_back("Thumb::URI", QString::fromLatin1(fileUri(input)));
    struct stat status {};
    if (::stat(input.c_str(), &status) == 0) {
        keys.emplace_back("Thumb::MTime", QString::number(status.st_mtim.tv_sec));
        keys.emplace_back("Thumb::Size", QString::number(status.st_size));
    }
    keys.emplace_back("Software", QString::fromUtf8(kApplicationTitle));
    return keys;
}

void render(const RenderCommand& command)
{
    const Document document = read(command);
    const std::size_t lines = fileLines(document);
    PictureFrame frame{command.lines != 0 ? std::min(command.lines, lines) : lines, 0,
                       command.scale, command.white};
    if (command.thumbnail != 0) {
        frame.lines = std::min<std::size_t>(frame.lines, kThumbnailLines);
        frame.columns = kThumbnailColumns;
    } else {
        frame.columns = std::max<std::uint64_t>(kThumbnailColumns,
                                                widestLine(document, frame.lines));
    }
    checkPictureSize(command, frame);
    QByteArray png;
    try {
        const QImage picture = drawPicture(document, frame);
        png = command.thumbnail != 0
            ? encodePng(reduceByArea(picture, command.thumbnail), thumbnailKeys(command.input))
            : encodePng(picture);
    } catch (const std::bad_alloc&) {
        throw Failure("Mémoire insuffisante pour l'image de " + command.input + " ("
                      + size(frame.width(), frame.height())
                      + ") : --lines N n'en dessine que les N premières lignes");
    }
    const std::string_view bytes(png.constData(), static_cast<std::size_t>(png.size()));
    // A thumbnail service may open the file before it runs this program and read the picture
    // through that handle: the file given must get the bytes, not a new one renamed over it.
    // A picture replaces a link at its place rather than what the link leads to.
    if (!(command.thumbnail != 0 ? writeFileInPlace(command.output, bytes)
                                 : replaceFileAtomically(command.output, bytes)))
        throw Failure("Impossible d'écrire le fichier " + command.output);
}

// What the view shows, as the clipboard has it: UTF-8 with LF line ends.
void writeText(const RenderCommand& command)
{
    const Document document = read(command);
    std::string utf8(utf8Size(document.text(), document.codePage()), '\0');
    toUtf8(document.text(), document.codePage(), utf8.data());
    if (command.output == "-") {
        std::cout.write(utf8.data(), static_cast<std::streamsize>(utf8.size())).flush();
        if (!std::cout)
            throw Failure("Impossible d'écrire le texte de " + command.input
                          + " sur la sortie standard");
    } else if (!replaceFileAtomically(command.output, utf8)) {
        throw Failure("Impossible d'écrire le fichier " + command.output);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        const RenderCommand command =
            parseRenderCommandLine({argv + std::min(argc, 1), argv + argc});
        switch (command.action) {
        case RenderCommand::Action::Help: std::cout << kRenderUsage; break;
        case RenderCommand::Action::Version:
            std::cout << "ostrane-render (" << kApplicationTitle << ") " << kShortVersion << '\n';
            break;
        case RenderCommand::Action::Render:
            refuseToOverwriteInput(command);
            command.text ? writeText(command) : render(command);
            break;
        }
        return 0;
    } catch (const Failure& failure) {
        std::cerr << "ostrane-render: " << failure.what() << '\n';
    } catch (const std::bad_alloc&) {
        std::cerr << "ostrane-render: " << outOfMemory().what() << '\n';
    }
    return 1;
}
