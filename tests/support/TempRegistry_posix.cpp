/*
 * Gives each test its own registry file: the constructor creates a fresh directory under the
 * system temporary directory and points VINTOR_REGISTRY at registry.reg inside it, which does not
 * exist yet. write() and read() work on that file directly, and the destructor restores the
 * variable and deletes the directory. storedInFile() is true here, so tests that need a real store
 * file can run.
 */
#include "support/TempRegistry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

const char* const kVariable = "VINTOR_REGISTRY";
const std::string_view kHeader = "Windows Registry Editor Version 5.00";

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vintor-reg-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer in place, so afterwards pattern holds the
    // name of the directory it created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}

} // namespace

bool TempRegistry::storedInFile() {
    return true;
}

TempRegistry::TempRegistry()
    : directory_(makeTemporaryDirectory()), file_(directory_ / "registry.reg") {
    if (const char* old = std::getenv(kVariable))
        previous_ = old;
    setenv(kVariable, file_.c_str(), 1);
}

TempRegistry::~TempRegistry() {
    if (previous_)
        setenv(kVariable, previous_->c_str(), 1);
    else
        unsetenv(kVariable);
    std::error_code ec;
    // Owner permissions are added before remove_all, so a directory a test made unreadable can
    // still be deleted; both calls report errors only through ec, so the destructor never throws.
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(directory_, ec);
}

void TempRegistry::write(std::string_view text) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    // Text without the header line gets it plus a blank line, so a test can pass bare key
    // sections.
    if (!text.starts_with(kHeader))
        out << kHeader << "\n\n";
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file_.string());
}

std::string TempRegistry::read() const {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
