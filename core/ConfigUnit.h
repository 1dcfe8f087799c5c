// The named configurations in the registry: TConfig, Config, ConfigName, LoadConfig, SaveConfig,
// the table of their eleven values, and listing, deleting and copying configurations.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// Strings are Windows-1251 bytes.
struct TConfig {
    std::string QPath;
    std::string Starts;
    std::string Special;
    int32_t MaxInvalid = 0;
    int32_t MaxForValid = 0;
    int32_t AnsTime = 0;
    uint16_t QTableKey = 0;
    std::string DBAlias;
    std::string MashTable;
    std::string ResTable;
    std::string Password;
};

// Failure of LoadConfig or SaveConfig; what() is UTF-8 text that names the value.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern TConfig Config;
extern std::string ConfigName; // Windows-1251, initially "MashTest"

// LoadConfig reads the configuration's values at one moment; SaveConfig writes all eleven as
// one change of the registry (see registry::writeValues). A configuration whose last load could
// not read the registry is not saved over: SaveConfig then fails naming "QPath", as it does when
// the key cannot be opened.
void LoadConfig(TConfig& config);
void SaveConfig(const TConfig& config);
// LoadConfig that also tells why the registry could not be read: empty when the values were
// read (or the configuration is new), else the reason, with config holding the defaults.
std::string loadConfigChecked(TConfig& config);
// Writes only the named fields of config into configuration ConfigName, as one change, creating
// it. ConfigError for a name that is no field, or a write the registry refuses.
void saveConfigFields(const TConfig& config, const std::vector<std::string>& fieldNames);

// The only ways to test or set the password of Config. Texts are Windows-1251.
bool PasswordMatches(const std::string& text);
void SetPassword(const std::string& text);

// The key below HKEY_LOCAL_MACHINE whose subkeys are the configurations.
extern const char* const kConfigRootKey;
// The registry key (UTF-8) that holds the values of the configuration name (Windows-1251).
std::string configValuesKey(const std::string& name);

// One value of a configuration: its registry name (the field's name), how it is stored, the
// field of TConfig it fills and its default.
struct ConfigField {
    // A REG_SZ text; a REG_DWORD read as a signed number; a REG_DWORD of which the lower
    // 16 bits are the shortcut code.
    enum class Kind { Text, Integer, KeyCode };
    using Member = std::variant<std::string TConfig::*, int32_t TConfig::*, uint16_t TConfig::*>;

    const char* name;
    Kind kind;
    Member member;
    // Text: UTF-8 default taken when the value is absent or empty ("" leaves it empty).
    const char* defaultText;
    // Integer and KeyCode: the default when the value is absent or not a REG_DWORD.
    int32_t defaultNumber;
};
// The eleven values in the order of TConfig's fields.
const std::vector<ConfigField>& configFields();

// The configuration names (Windows-1251) in the Russian collation (win1251::compareRussian);
// empty when the list cannot be opened; a damaged store throws ConfigError. Names without a
// Windows-1251 form are left out.
std::vector<std::string> listConfigs();
// Whether the key of configuration name exists. The empty name names the key that holds all
// configurations, which always counts as existing.
bool configExists(const std::string& name);
// Deletes configuration name with all its values. False when it does not exist, cannot be
// deleted or the name is empty (the key that holds all configurations is never deleted).
bool deleteConfig(const std::string& name);
// Writes the whole of config as configuration name, creating it; ConfigName is not changed.
void saveConfigAs(const std::string& name, const TConfig& config);
