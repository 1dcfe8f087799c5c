// Fuzz target of the question loader: any bytes as a question file, loaded with and without
// variant numbers, then judged and scrambled.
#include "core/Quest.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Larger files are refused before they are read.
    if (bytes.size() > kMaxQuestionFileSize)
        return 0;
    for (const bool numbering : {true, false}) {
        TQuest quest;
        try {
            quest.loadText(bytes, "/nonexistent/fuzz/1.tmq", 1, numbering);
        } catch (const ListIndexError&) {
            continue;
        } catch (const FileError&) {
            continue;
        }
        if (quest.Variants.size() > kMaxVariants)
            std::abort();
        for (const std::string& variant : quest.Variants)
            if (variant.empty())
                std::abort();
        quest.IsCorrect(quest.Answer);
        quest.IsCorrect(bytes.substr(0, 9));
    }
    if (ScrambleLine(ScrambleLine(bytes)) != bytes)
        std::abort();
    return 0;
}
