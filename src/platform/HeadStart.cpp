/*
 * Starts a font lookup and, given a path, a file read, each on its own thread.
 */
#include "platform/HeadStart.h"

#include "platform/InstalledFont.h"
#include "platform/ReadDocument.h"

namespace ostrane {

// Only the pointer is captured: the characters of `fontFamily` must live until the lookup ends.
HeadStart::HeadStart(std::string path, const char* fontFamily)
    : font_(
        std::async(std::launch::async, [fontFamily] { return isFontFamilyInstalled(fontFamily); }))
{
    if (!path.empty())
        document_ = std::async(std::launch::async,
                               [path = std::move(path)] { return readDocument(path); });
}

} // namespace ostrane
