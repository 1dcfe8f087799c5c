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

// A string value: missing reads as empty, text is cut at its first NUL; any type but REG_SZ
// and REG_EXPAND_SZ is an error naming the value.
std::string readText(const std::optional<registry::Value>& value, const char* name) {
    if (!value)
        return {};
    if (value->type != registry::kString && value->type != registry::kExpandString)
        failReading(name, "значение не строкового типа");
    return win1251::fromUtf16(registry::stringOf(*value));
}

// A number: anything but a readable REG_DWORD gives the default.
uint32_t readNumber(const std::optional<registry::Value>& value, const ConfigField& field) {
    if (value) {
        if (const auto number = registry::dwordOf(*value))
            return *number;
    }
    return static_cast<uint32_t>(field.defaultNumber);
}

void readField(const std::optional<registry::Value>& value, const ConfigField& field,
               TConfig& config) {
    switch (field.kind) {
    case Kind::Text:
        config.*std::get<std::string TConfig::*>(field.member) = readText(value, field.name);
        break;
    case Kind::Integer:
        config.*std::get<int32_t TConfig::*>(field.member) =
            static_cast<int32_t>(readNumber(value, field));
        break;
    case Kind::KeyCode:
        config.*std::get<uint16_t TConfig::*>(field.member) =
            static_cast<uint16_t>(readNumber(value, field) & 0xFFFF);
        break;
    }
}

registry::Value storedForm(const ConfigField& field, const TConfig& config) {
    switch (field.kind) {
    case Kind::Text:
        return registry::stringValue(
            win1251::toUtf16(config.*std::get<std::string TConfig::*>(field.member)));
    case Kind::Integer:
        return registry::dwordValue(
            static_cast<uint32_t>(config.*std::get<int32_t TConfig::*>(field.member)));
    case Kind::KeyCode:
        return registry::dwordValue(config.*std::get<uint16_t TConfig::*>(field.member));
    }
    return {};
}

// The configuration whose last load could not read the registry, and why. Saving it would
// replace every stored value by a default, so SaveConfig refuses, as it would on a registry
// whose key could not be opened.
std::optional<std::string> unreadName;
std::string unreadReason;

bool sameName(const std::string& a, const std::string& b) {
    return win1251::equalNoCase(a, b);
}

// Writes the named fields of config into configuration name as one change of the registry.
void saveFields(const std::string& name, const TConfig& config,
                const std::vector<std::string_view>& fieldNames) {
    const auto failWriting = [](std::string_view field, const std::string& reason) {
        throw ConfigError("Не удаётся записать значение реестра \"" + std::string(field) +
                          "\": " + reason);
    };
    if (fieldNames.empty())
        return;
    if (unreadName && sameName(*unreadName, name))
        failWriting(fieldNames.front(),
                    "конфигурация не была прочитана (" + unreadReason +
                        "), запись заменила бы её значения значениями по умолчанию");
    std::vector<registry::NamedValue> values;
    for (const std::string_view fieldName : fieldNames) {
        const ConfigField& field = fieldNamed(fieldName);
        values.push_back({field.name, storedForm(field, config)});
    }
    try {
        registry::writeValues(configValuesKey(name), values);
    } catch (const registry::RegistryError& e) {
        failWriting(e.valueName().empty() ? fieldNames.front() : e.valueName(), e.what());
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

std::string loadConfigChecked(TConfig& config) {
    const std::string path = configValuesKey(ConfigName);
    const std::vector<std::string> names(std::begin(kLoadOrder), std::end(kLoadOrder));
    registry::KeyValues stored;
    try {
        // The key is opened for reading and writing, as the programs will write it back.
        stored = registry::readValues(path, names, true);
        if (stored.outcome == registry::KeyRead::Missing) {
            // Loading a configuration that does not exist yet creates its key, empty; a key
            // that cannot be created reads as absent, like one that cannot be opened.
            try {
                registry::writeValues(path, {});
            } catch (const registry::RegistryError&) {
            }
        }
    } catch (const registry::RegistryError& e) {
        throw ConfigError(std::string("Не удаётся открыть конфигурацию: ") + e.what());
    }
    if (stored.outcome == registry::KeyRead::Unavailable) {
        unreadName = ConfigName;
        unreadReason = stored.failure;
    } else if (unreadName && sameName(*unreadName, ConfigName)) {
        unreadName.reset();
    }
    if (stored.values.size() != names.size())
        stored.values.assign(names.size(), std::nullopt);
    for (size_t i = 0; i < names.size(); ++i)
        readField(stored.values[i], fieldNamed(names[i]), config);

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
    return stored.outcome == registry::KeyRead::Unavailable ? stored.failure : std::string();
}

void LoadConfig(TConfig& config) {
    loadConfigChecked(config);
}

void SaveConfig(const TConfig& config) {
    saveFields(ConfigName, config, {std::begin(kSaveOrder), std::end(kSaveOrder)});
}

void saveConfigAs(const std::string& name, const TConfig& config) {
    saveFields(name, config, {std::begin(kSaveOrder), std::end(kSaveOrder)});
}

void saveConfigFields(const TConfig& config, const std::vector<std::string>& fieldNames) {
    std::vector<std::string_view> names;
    // In the order SaveConfig writes them, each once.
    for (const std::string_view name : kSaveOrder) {
        if (std::find(fieldNames.begin(), fieldNames.end(), name) != fieldNames.end())
            names.push_back(name);
    }
    for (const std::string& name : fieldNames) {
        if (std::find(std::begin(kSaveOrder), std::end(kSaveOrder), name) == std::end(kSaveOrder))
            throw ConfigError("Нет такого поля конфигурации: \"" + name + "\"");
    }
    saveFields(ConfigName, config, names);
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
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = win1251::compareRussian(a, b);
        return order != 0 ? order < 0 : a < b;
    });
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
