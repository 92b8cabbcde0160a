#pragma once

namespace ostrane {

// Whether a font of the family `family` is installed (the name compared without regard to
// case), asked of fontconfig itself: unlike Qt's font database this needs no application
// object, may run on any thread, and does not first gather every installed font.
bool isFontFamilyInstalled(const char* family);

} // namespace ostrane
