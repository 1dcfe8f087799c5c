#include "core/ConfigUnit.h"

#include "base/Win1251.h"
#include "core/PasswordDigest.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"

#include <algorithm>
#include <optional>
#include <string_view>

TConfig Config;
std::string ConfigName = "MashTest";

const char* const kConfigRootKey = "Software\\Tolvar Software";

namespace {

using Kind = ConfigField::Kind;

// LoadConfig reads the strings but Special first, then the numbers, then Special; SaveConfig
// writes the strings but Special and Password, the numbers, then Special and Password.
constexpr std::string_view kLoadOrder[] = {"QPath",    "Starts",    "DBAlias",    "MashTable",
                                           "ResTable", "Password",  "MaxInvalid", "MaxForValid",
                                           "AnsTime",  "QTableKey", "Special"};
constexpr std::string_view kSaveOrder[] = {"QPath",     "Starts",     "DBAlias",     "MashTable",
                                           "ResTable",  "MaxInvalid", "MaxForValid", "AnsTime",
                                           "QTableKey", "Special",    "Password"};

const ConfigField& fieldNamed(std::string_view name) {
    const auto& fields = configFields();
    return *std::find_if(fields.begin(), fields.end(),
                         [&](const ConfigField& f) { return f.name == name; });
}

[[noreturn]] void failReading(const char* name, const std::string& reason) {
    throw ConfigError(std::string("Не удаётся прочитать значение реестра \"") + name +
                      "\": " + reason);
}

std::optional<registry::Value> readValue(const registry::Key& key, const char* name) {
    try {
        return key.read(name);
    } catch (const registry::RegistryError& e) {
        failReading(name, e.what());
    }
}

// A string value: missing reads as empty, text is cut at its first NUL; any type but REG_SZ
// and REG_EXPAND_SZ is an error naming the value.
std::string readText(const registry::Key& key, const char* name) {
    const std::optional<registry::Value> value = readValue(key, name);
    if (!value)
        return {};
    if (value->type != registry::kString && value->type != registry::kExpandString)
        failReading(name, "значение не строкового типа");
    return win1251::fromUtf16(registry::stringOf(*value));
}

// A number: anything but a readable REG_DWORD gives the default.
uint32_t readNumber(const registry::Key& key, const ConfigField& field) {
    if (const auto value = readValue(key, field.name)) {
        if (const auto number = registry::dwordOf(*value))
            return *number;
    }
    return static_cast<uint32_t>(field.defaultNumber);
}

void readField(const registry::Key& key, const ConfigField& field, TConfig& config) {
    switch (field.kind) {
    case Kind::Text:
        config.*std::get<std::string TConfig::*>(field.member) = readText(key, field.name);
        break;
    case Kind::Integer:
        config.*std::get<int32_t TConfig::*>(field.member) =
            static_cast<int32_t>(readNumber(key, field));
        break;
    case Kind::KeyCode:
        config.*std::get<uint16_t TConfig::*>(field.member) =
            static_cast<uint16_t>(readNumber(key, field) & 0xFFFF);
        break;
    }
}

void writeField(registry::Key& key, const ConfigField& field, const TConfig& config) {
    switch (field.kind) {
    case Kind::Text:
        key.writeString(field.name,
                        win1251::toUtf16(config.*std::get<std::string TConfig::*>(field.member)));
        break;
    case Kind::Integer:
        key.writeDword(field.name,
                       static_cast<uint32_t>(config.*std::get<int32_t TConfig::*>(field.member)));
        break;
    case Kind::KeyCode:
        key.writeDword(field.name, config.*std::get<uint16_t TConfig::*>(field.member));
        break;
    }
}

// Opens the configuration's key, creating it. A key that cannot be opened stays closed; the
// reason (a damaged store included) is kept for the first write to report.
registry::Key openConfigKey(const std::string& name, std::string& failure) {
    registry::Key key;
    try {
        if (!key.open(configValuesKey(name), true))
            failure = key.failure();
    } catch (const registry::RegistryError& e) {
        failure = e.what();
    }
    return key;
}

void saveConfigNamed(const std::string& name, const TConfig& config) {
    std::string failure;
    registry::Key key = openConfigKey(name, failure);
    for (const std::string_view fieldName : kSaveOrder) {
        const ConfigField& field = fieldNamed(fieldName);
        try {
            if (!failure.empty())
                throw registry::RegistryError(failure);
            writeField(key, field, config);
        } catch (const registry::RegistryError& e) {
            throw ConfigError(std::string("Не удаётся записать значение реестра \"") + field.name +
                              "\": " + e.what());
        }
    }
}

} // namespace

const std::vector<ConfigField>& configFields() {
    static const std::vector<ConfigField> fields = {
        {"QPath", Kind::Text, &TConfig::QPath, "", 0},
        {"Starts", Kind::Text, &TConfig::Starts, "", 0},
        {"Special", Kind::Text, &TConfig::Special, "", 0},
        {"MaxInvalid", Kind::Integer, &TConfig::MaxInvalid, "", 3},
        {"MaxForValid", Kind::Integer, &TConfig::MaxForValid, "", 0},
        {"AnsTime", Kind::Integer, &TConfig::AnsTime, "", 25},
        {"QTableKey", Kind::KeyCode, &TConfig::QTableKey, "", 112},
        {"DBAlias", Kind::Text, &TConfig::DBAlias, "mash", 0},
        {"MashTable", Kind::Text, &TConfig::MashTable, "Работники цеха эксплуатации", 0},
        {"ResTable", Kind::Text, &TConfig::ResTable, "Результаты тестирования", 0},
        {"Password", Kind::Text, &TConfig::Password, "", 0},
    };
    return fields;
}

std::string configValuesKey(const std::string& name) {
    return std::string(kConfigRootKey) + "\\" + win1251::toUtf8(name) + "\\Config";
}

void LoadConfig(TConfig& config) {
    registry::Key key;
    try {
        key.open(configValuesKey(ConfigName), true);
    } catch (const registry::RegistryError& e) {
        throw ConfigError(std::string("Не удаётся открыть конфигурацию: ") + e.what());
    }
    for (const std::string_view name : kLoadOrder)
        readField(key, fieldNamed(name), config);
    key.close();

    // An empty text counts as absent where the field has a default.
    for (const ConfigField& field : configFields()) {
        if (field.kind != Kind::Text || !*field.defaultText)
            continue;
        std::string& text = config.*std::get<std::string TConfig::*>(field.member);
        if (text.empty())
            text = win1251::fromUtf8(field.defaultText);
    }
    if (!config.QPath.empty() && config.QPath.back() != kPathSeparator)
        config.QPath += kPathSeparator;
}

void SaveConfig(const TConfig& config) {
    saveConfigNamed(ConfigName, config);
}

void saveConfigAs(const std::string& name, const TConfig& config) {
    saveConfigNamed(name, config);
}

bool PasswordMatches(const std::string& text) {
    return passwordMatchesStored(Config.Password, text);
}

void SetPassword(const std::string& text) {
    Config.Password = text.empty() ? std::string() : passwordDigest(text);
}

std::vector<std::string> listConfigs() {
    std::vector<std::string> names;
    registry::Key root;
    try {
        if (!root.open(kConfigRootKey, false))
            return names;
    } catch (const registry::RegistryError& e) {
        throw ConfigError(std::string("Не удаётся прочитать список конфигураций: ") + e.what());
    }
    for (const std::string& utf8 : root.subkeys()) {
        bool ok = true;
        std::string name = win1251::fromUtf8(utf8, &ok);
        if (ok)
            names.push_back(std::move(name));
    }
    return names;
}

bool configExists(const std::string& name) {
    if (name.empty())
        return true;
    registry::Key key;
    try {
        return key.open(std::string(kConfigRootKey) + "\\" + win1251::toUtf8(name), false);
    } catch (const registry::RegistryError&) {
        return false;
    }
}

bool deleteConfig(const std::string& name) {
    // A "\" would name a key inside some configuration instead of a configuration.
    if (name.empty() || name.find('\\') != std::string::npos)
        return false;
    try {
        return registry::deleteTree(std::string(kConfigRootKey) + "\\" + win1251::toUtf8(name));
    } catch (const registry::RegistryError&) {
        return false;
    }
}
