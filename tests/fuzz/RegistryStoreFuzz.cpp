// Fuzz target of the registry store parser: any bytes as a store file. What it accepts must be
// written back in a form that reads the same again.
#include "platform/RegistryFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    registry::StoredKey root;
    try {
        root = registry::parseStore(text, "fuzz.reg");
    } catch (const registry::RegistryError&) {
        return 0;
    }
    const std::string written = registry::formatStore(root);
    try {
        if (registry::formatStore(registry::parseStore(written, "fuzz.reg")) != written)
            std::abort();
    } catch (const registry::RegistryError&) {
        std::abort(); // our own output must always read back
    }
    return 0;
}
