// Data sources kept in the process: a program reaches the data sources it registered itself.
#include "platform/DataSources.h"

#include "base/Win1251.h"

#include <map>
#include <mutex>
#include <string_view>

namespace {

// Registered data sources by upper-cased name (names compare without regard to case).
std::map<std::string, std::string>& registeredFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

struct Attributes {
    std::string dsn;
    std::string dbq;
};

// Reads "keyword=value" pairs, each ended by a NUL; an empty pair (the second NUL) or the
// end of the text ends the list. Keywords other than DSN and DBQ (Description among them)
// are accepted and not kept. False for a pair without a keyword.
bool parseAttributes(std::string_view list, Attributes& result) {
    while (!list.empty()) {
        const size_t end = list.find('\0');
        const std::string_view pair = list.substr(0, end);
        if (pair.empty())
            break;
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return false;
        const std::string_view keyword = pair.substr(0, equals);
        const std::string_view value = pair.substr(equals + 1);
        if (win1251::equalNoCase(keyword, "DSN"))
            result.dsn = value;
        else if (win1251::equalNoCase(keyword, "DBQ"))
            result.dbq = value;
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return true;
}

// The installer refuses names that are empty or hold one of these characters.
bool isValidName(const std::string& name) {
    return !name.empty() && name.find_first_of("[]{}(),;?*=!@\\") == std::string::npos;
}

} // namespace

bool ConfigDataSource(DataSourceRequest request, const std::string& driver,
                      const std::string& attributes) {
    if (!win1251::equalNoCase(driver, kAccessDriver))
        return false;
    Attributes parsed;
    if (!parseAttributes(attributes, parsed) || !isValidName(parsed.dsn))
        return false;

    const std::lock_guard lock(registryMutex());
    auto& files = registeredFiles();
    const std::string key = win1251::toUpper(parsed.dsn);
    if (request == DataSourceRequest::Add) {
        files[key] = parsed.dbq; // adding an existing name replaces it
        return true;
    }
    return files.erase(key) > 0;
}

std::optional<std::string> DataSourceFile(const std::string& name) {
    const std::lock_guard lock(registryMutex());
    const auto& files = registeredFiles();
    const auto found = files.find(win1251::toUpper(name));
    if (found == files.end())
        return std::nullopt;
    return found->second;
}
