#include "AppInfo.h"
#include "files/AtomicFile.h"
#include "files/FileFailures.h"
#include "files/FileUri.h"
#include "files/ReadDocument.h"
#include "render/DocumentPicture.h"
#include "render/PngFile.h"
#include "render/RenderCommandLine.h"
#include "render/Thumbnail.h"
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
    if (frame.width() > kMaxPictureSide || frame.height() > kMaxPictureSide)
        throw Failure("L'image de " + command.input + " ferait "
                      + size(frame.width(), frame.height()) + ", et un PNG en a au plus "
                      + std::to_string(kMaxPictureSide)
                      + " de côté : --lines N n'en dessine que les N premières lignes");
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
    if (!writeFileAtomically(command.output, std::string_view(png.constData(), png.size())))
        throw Failure("Impossible d'écrire le fichier " + command.output);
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
        case RenderCommand::Action::Render: render(command); break;
        }
        return 0;
    } catch (const Failure& failure) {
        std::cerr << "ostrane-render: " << failure.what() << '\n';
    } catch (const std::bad_alloc&) {
        std::cerr << "ostrane-render: " << outOfMemory().what() << '\n';
    }
    return 1;
}
