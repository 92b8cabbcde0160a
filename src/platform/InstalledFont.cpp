/*
 * Asks fontconfig to list the fonts of a family and reports whether there are any; a failure on
 * the way counts as not installed.
 */
#include "platform/InstalledFont.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace ostrane {

bool isFontFamilyInstalled(const char* family)
{
    if (!FcInit())
        return false;
    // The argument list of FcPatternBuild ends at a null pointer, cast because a variadic call
    // does not convert a bare 0 or NULL reliably.
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, reinterpret_cast<const FcChar8*>(family),
                       static_cast<char*>(nullptr)),
        FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)), FcObjectSetDestroy);
    if (!pattern || !objects)
        return false;
    // Listing matches the family name exactly (case and blanks aside), with no substitute.
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    return fonts && fonts->nfont > 0;
}

} // namespace ostrane
