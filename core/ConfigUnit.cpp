#include "core/ConfigUnit.h"

#include "base/Win1251.h"
#include "core/PasswordDigest.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"

TConfig Config;
std::string ConfigName = "MashTest";

namespace {

const char* const kDefaultDBAlias = "mash";

// Defaults written in UTF-8 here for legibility; the record holds Windows-1251.
const std::string& defaultMashTable() {
    static const std::string text = win1251::fromUtf8("Работники цеха эксплуатации");
    return text;
}

const std::string& defaultResTable() {
    static const std::string text = win1251::fromUtf8("Результаты тестирования");
    return text;
}

std::string configKeyPath() {
    return "Software\\Tolvar Software\\" + win1251::toUtf8(ConfigName) + "\\Config";
}

[[noreturn]] void failReading(const char* name, const std::string& reason) {
    throw ConfigError(std::string("Не удаётся прочитать значение реестра \"") + name +
                      "\": " + reason);
}

// A string value: missing reads as empty, text is cut at its first NUL; any type but REG_SZ
// and REG_EXPAND_SZ is an error naming the value.
void readString(const registry::Key& key, const char* name, std::string& field) {
    std::optional<registry::Value> value;
    try {
        value = key.read(name);
    } catch (const registry::RegistryError& e) {
        failReading(name, e.what());
    }
    if (!value) {
        field.clear();
        return;
    }
    if (value->type != registry::kString && value->type != registry::kExpandString)
        failReading(name, "значение не строкового типа");
    field = win1251::fromUtf16(registry::stringOf(*value));
}

// An integer value: anything but a readable REG_DWORD gives the default.
uint32_t readDword(const registry::Key& key, const char* name, uint32_t fallback) {
    try {
        if (const auto value = key.read(name)) {
            if (const auto number = registry::dwordOf(*value))
                return *number;
        }
    } catch (const registry::RegistryError& e) {
        failReading(name, e.what());
    }
    return fallback;
}

// Opens the configuration's key, creating it. A key that cannot be opened stays closed; the
// reason (a damaged store included) is kept for the first write to report.
registry::Key openConfigKey(std::string& failure) {
    registry::Key key;
    try {
        if (!key.open(configKeyPath(), true))
            failure = key.failure();
    } catch (const registry::RegistryError& e) {
        failure = e.what();
    }
    return key;
}

template <typename Write>
void writeValue(const char* name, const std::string& failure, Write write) {
    try {
        if (!failure.empty())
            throw registry::RegistryError(failure);
        write();
    } catch (const registry::RegistryError& e) {
        throw ConfigError(std::string("Не удаётся записать значение реестра \"") + name +
                          "\": " + e.what());
    }
}

} // namespace

void LoadConfig(TConfig& config) {
    registry::Key key;
    try {
        key.open(configKeyPath(), true);
    } catch (const registry::RegistryError& e) {
        throw ConfigError(std::string("Не удаётся открыть конфигурацию: ") + e.what());
    }
    readString(key, "QPath", config.QPath);
    readString(key, "Starts", config.Starts);
    readString(key, "DBAlias", config.DBAlias);
    readString(key, "MashTable", config.MashTable);
    readString(key, "ResTable", config.ResTable);
    readString(key, "Password", config.Password);
    config.MaxInvalid = static_cast<int32_t>(readDword(key, "MaxInvalid", 3));
    config.MaxForValid = static_cast<int32_t>(readDword(key, "MaxForValid", 0));
    config.AnsTime = static_cast<int32_t>(readDword(key, "AnsTime", 25));
    config.QTableKey = static_cast<uint16_t>(readDword(key, "QTableKey", 112) & 0xFFFF);
    readString(key, "Special", config.Special);
    key.close();

    if (config.DBAlias.empty())
        config.DBAlias = kDefaultDBAlias;
    if (config.MashTable.empty())
        config.MashTable = defaultMashTable();
    if (config.ResTable.empty())
        config.ResTable = defaultResTable();
    if (!config.QPath.empty() && config.QPath.back() != kPathSeparator)
        config.QPath += kPathSeparator;
}

void SaveConfig(const TConfig& config) {
    std::string failure;
    registry::Key key = openConfigKey(failure);
    auto writeString = [&](const char* name, const std::string& text) {
        writeValue(name, failure, [&] { key.writeString(name, win1251::toUtf16(text)); });
    };
    auto writeDword = [&](const char* name, uint32_t number) {
        writeValue(name, failure, [&] { key.writeDword(name, number); });
    };
    writeString("QPath", config.QPath);
    writeString("Starts", config.Starts);
    writeString("DBAlias", config.DBAlias);
    writeString("MashTable", config.MashTable);
    writeString("ResTable", config.ResTable);
    writeDword("MaxInvalid", static_cast<uint32_t>(config.MaxInvalid));
    writeDword("MaxForValid", static_cast<uint32_t>(config.MaxForValid));
    writeDword("AnsTime", static_cast<uint32_t>(config.AnsTime));
    writeDword("QTableKey", config.QTableKey);
    writeString("Special", config.Special);
    writeString("Password", config.Password);
    key.close();
}

bool PasswordMatches(const std::string& text) {
    return passwordMatchesStored(Config.Password, text);
}

void SetPassword(const std::string& text) {
    Config.Password = text.empty() ? std::string() : passwordDigest(text);
}
