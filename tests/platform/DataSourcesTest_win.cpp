// Data sources of the ODBC installer on Windows, with the attribute lists the programs use.
// Where the Access driver is installed, a data source is registered with its file and removed
// again. Where it is not (Wine has none), the installer refuses: then the test shows only that
// the call returns without waiting for a dialog and that a refused request leaves no data source
// behind. The lookup of a data source's file is shown on an entry written as the installer
// writes it.
#include "base/Win1251.h"
#include "platform/DataSources.h"

#include <windows.h>

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <random>

namespace {

bool accessDriverInstalled() {
    std::vector<WCHAR> drivers(65536);
    WORD length = 0;
    if (!SQLGetInstalledDriversW(drivers.data(), static_cast<WORD>(drivers.size()), &length))
        return false;
    // Names each ended by a NUL, a second NUL after the last.
    for (const WCHAR* name = drivers.data(); *name; name += wcslen(name) + 1) {
        if (CompareStringOrdinal(name, -1, L"Microsoft Access driver (*.mdb)", -1, TRUE) ==
            CSTR_EQUAL)
            return true;
    }
    return false;
}

// A name no other data source has.
std::string uniqueName() {
    std::random_device random;
    return "vintor-test-" + std::to_string(random());
}

// Sets a REG_SZ value below HKEY_CURRENT_USER\Software\ODBC\ODBC.INI, where the installer keeps
// the user data sources.
void setOdbcIni(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (L"Software\\ODBC\\ODBC.INI\\" + key).c_str(), 0,
                              nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

std::wstring wide(const std::string& cp1251) {
    const std::u16string text = win1251::toUtf16(cp1251);
    return std::wstring(text.begin(), text.end());
}

TEST(DataSources, RequestsOfTheProgramsReachTheInstaller) {
    const std::string name = uniqueName();
    const std::string file = win1251::fromUtf8("C:\\Экзамен\\mash.mdb");
    const bool added = ConfigDataSource(
        DataSourceRequest::Add, kAccessDriver,
        DataSourceAttributes({"DSN=" + name, win1251::fromUtf8("Description=Временная база данных"),
                              "DBQ=" + file}));
    if (accessDriverInstalled()) {
        EXPECT_TRUE(added);
        EXPECT_EQ(DataSourceFile(name), file);
    } else {
        std::cout << "The Access driver is not installed: the installer refuses the data source.\n";
        EXPECT_FALSE(added);
        EXPECT_EQ(DataSourceFile(name), std::nullopt) << "a refused request left a data source";
    }
    EXPECT_EQ(ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                               DataSourceAttributes({"DSN=" + name})),
              added);
    EXPECT_EQ(DataSourceFile(name), std::nullopt);
}

TEST(DataSources, FileOfARegisteredSourceIsFound) {
    const std::string name = uniqueName() + win1251::fromUtf8(" база");
    const std::string file = win1251::fromUtf8("C:\\Экзамен\\mash.mdb");
    setOdbcIni(L"ODBC Data Sources", wide(name), L"Microsoft Access Driver (*.mdb)");
    setOdbcIni(wide(name), L"DBQ", wide(file));
    EXPECT_EQ(DataSourceFile(name), file);
    EXPECT_EQ(DataSourceFile(win1251::toUpper(name)), file) << "names compare without case";

    HKEY sources = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", 0,
                      KEY_SET_VALUE, &sources) == ERROR_SUCCESS) {
        RegDeleteValueW(sources, wide(name).c_str());
        RegCloseKey(sources);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\ODBC\\ODBC.INI\\" + wide(name)).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\ODBC\\ODBC.INI\\" + wide(name)).c_str());
    EXPECT_EQ(DataSourceFile(name), std::nullopt);
}

} // namespace
