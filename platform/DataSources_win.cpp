// Data sources through the ODBC installer: user data sources of the Access driver.
#include "platform/DataSources.h"

#include "base/Win1251.h"

#include <windows.h>

#include <odbcinst.h>

#include <string>
#include <vector>

namespace {

// Texts are Windows-1251 whatever the system's code page, so the wide calls are used.
LPCWSTR wide(const std::u16string& text) {
    return reinterpret_cast<LPCWSTR>(text.c_str());
}

std::u16string readOdbcIni(const std::u16string& section, const std::u16string& key) {
    std::vector<WCHAR> buffer(4096);
    const int length = SQLGetPrivateProfileStringW(wide(section), wide(key), L"", buffer.data(),
                                                   static_cast<int>(buffer.size()), L"ODBC.INI");
    if (length <= 0)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()),
                          static_cast<size_t>(length));
}

} // namespace

bool ConfigDataSource(DataSourceRequest request, const std::string& driver,
                      const std::string& attributes) {
    const std::u16string wideDriver = win1251::toUtf16(driver);
    std::u16string wideAttributes = win1251::toUtf16(attributes);
    // The installer reads up to a double NUL: make sure one is there.
    wideAttributes.append(2, u'\0');
    const WORD code = request == DataSourceRequest::Add ? ODBC_ADD_DSN : ODBC_REMOVE_DSN;
    return SQLConfigDataSourceW(nullptr, code, wide(wideDriver), wide(wideAttributes)) != FALSE;
}

std::optional<std::string> DataSourceFile(const std::string& name) {
    const std::u16string wideName = win1251::toUtf16(name);
    // A data source exists when the installer lists it with its driver.
    if (readOdbcIni(u"ODBC Data Sources", wideName).empty())
        return std::nullopt;
    return win1251::fromUtf16(readOdbcIni(wideName, u"DBQ"));
}
