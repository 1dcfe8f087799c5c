// Test helper: writes the DWORD values V0..V<count-1> into "Software\Test\<key>", one at a time.
#include "platform/Registry.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    registry::Key key;
    try {
        if (!key.open(std::string("Software\\Test\\") + argv[1], true)) {
            std::fprintf(stderr, "%s\n", key.failure().c_str());
            return 1;
        }
        const int count = std::stoi(argv[2]);
        for (int i = 0; i < count; ++i)
            key.writeDword("V" + std::to_string(i), static_cast<uint32_t>(i));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
