// The named configurations in the registry: TConfig, Config, ConfigName, LoadConfig, SaveConfig.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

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

void LoadConfig(TConfig& config);
void SaveConfig(const TConfig& config);

// The only ways to test or set the password of Config. Texts are Windows-1251.
bool PasswordMatches(const std::string& text);
void SetPassword(const std::string& text);
