#include "base/SafeFile.h"

#include "base/SafeFileParts.h"
#include "base/SystemError.h"

#include <cerrno>
#include <random>

namespace {

const std::string kTemporaryInfix = ".tmp-";
constexpr size_t kRandomLength = 6;
// As many links as the Linux kernel follows before it gives up.
constexpr int kMaxLinks = 40;

} // namespace

namespace safefile {

std::filesystem::path temporaryCandidate(const std::filesystem::path& target) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::filesystem::path name = target.filename();
    name += kTemporaryInfix;
    std::string letters;
    for (size_t i = 0; i < kRandomLength; ++i)
        letters += kLetters[pick(random)];
    name += letters;
    return target.parent_path() / name;
}

std::filesystem::path directoryOf(const std::filesystem::path& target) {
    const std::filesystem::path parent = target.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string sizeText(std::uintmax_t bytes) {
    if (bytes != 0 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " МБ";
    if (bytes != 0 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " КБ";
    return std::to_string(bytes) + " байт";
}

std::string tooLargeReason(std::uintmax_t maxSize) {
    return "файл больше " + sizeText(maxSize);
}

} // namespace safefile

std::filesystem::path resolveLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec)) || ec)
            return current;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec)
            throw FileError(describeFileError("Не удаётся прочитать ссылку", current, ec.value()));
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    throw FileError(describeFileError("Не удаётся записать файл", path, ELOOP));
}

bool isTemporaryFileOf(const std::filesystem::path& target, const std::filesystem::path& name) {
    const auto prefix =
        target.filename().native() + std::filesystem::path(kTemporaryInfix).native();
    const auto candidate = name.filename().native();
    return candidate.size() == prefix.size() + kRandomLength &&
           candidate.compare(0, prefix.size(), prefix) == 0;
}

void removeTemporaryFiles(const std::filesystem::path& path) {
    std::filesystem::path target;
    try {
        target = resolveLinks(path);
    } catch (const FileError&) {
        return;
    }
    std::error_code ec;
    std::filesystem::directory_iterator entries(safefile::directoryOf(target), ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        std::error_code entryError;
        if (isTemporaryFileOf(target, entries->path()) &&
            std::filesystem::is_regular_file(entries->symlink_status(entryError)))
            std::filesystem::remove(entries->path(), entryError);
    }
}
