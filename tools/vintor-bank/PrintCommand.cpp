// vintor-bank print: the question printout of a theme as an RTF document.
#include "base/SafeFile.h"
#include "core/Bank.h"
#include "core/Printout.h"
#include "core/Rtf.h"
#include "tools/vintor-bank/Cli.h"

#include <filesystem>
#include <string>

int runPrintCommand(const CliOptions& options) {
    if (options.arguments.size() != 1 || !options.output || options.output->empty() ||
        options.theme || options.starts)
        throw UsageError{};
    const std::string qpath = questionDirectory(options);
    const ThemeList themes = ScanThemes(qpath);
    const Theme& theme = findTheme(themes, options.arguments[0]);

    PrintoutOptions parts;
    parts.WithVariants = options.variants.value_or(true);
    parts.WithAnswers = options.answers;
    parts.WithReferences = options.references;
    parts.WithFileNames = options.fileNames;
    // The whole document first: a question that fails to load leaves no file behind.
    const std::string rtf = toRtf(buildPrintout(theme.Name, theme.Questions, parts));
    const std::u8string output(options.output->begin(), options.output->end());
    writeFileAtomically(std::filesystem::path(output), rtf);
    return kExitOk;
}
