// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Any bytes: parsing never fails or crashes, the file comes back byte for byte, and what the
// writer makes of the keys and values, in place or in a new file, reads back as the same.
#include "store/RegistryText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using ostrane::RegistryKey;
using ostrane::RegistryText;

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RegistryText text = RegistryText::parse(bytes);
    const std::string written = text.write();
    require(written == bytes, "an unchanged file is written back as it was");
    const std::vector<RegistryKey> keys = text.keys();
    require(RegistryText::parse(written).keys() == keys, "the written file reads the same");

    // A file that starts as UTF-16 but is not is read, never written.
    const bool damagedUtf16 = bytes.starts_with("\xFF\xFE") && text.write() == bytes
        && !RegistryText(text).addKey("HKEY_CURRENT_USER");
    RegistryText rewritten = text;
    RegistryText fresh = RegistryText::parse("");
    for (const RegistryKey& key : keys) {
        require(fresh.addKey(key.path), "a key that was read can be written");
        for (const ostrane::RegistryValue& value : key.values) {
            require(rewritten.setValue(key.path, value) != damagedUtf16,
                    "a value that was read can be rewritten, but in damaged UTF-16");
            require(fresh.setValue(key.path, value), "a value that was read can be written");
        }
    }
    require(RegistryText::parse(rewritten.write()).keys() == keys,
            "values rewritten in place read the same");
    require(RegistryText::parse(fresh.write()).keys() == keys, "a new file reads the same");
    return 0;
}
