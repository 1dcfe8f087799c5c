/*
 * Reads and changes this process's environment; setenv's final 1 overwrites an existing value, and
 * children inherit the changes.
 */
#include "support/Environment.h"

#include <cstdlib>

std::optional<std::string> environmentVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str()))
        return value;
    return std::nullopt;
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}

void unsetEnvironmentVariable(const std::string& name) {
    unsetenv(name.c_str());
}
