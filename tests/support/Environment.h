// Environment variables of this process, which the programs it starts inherit.
#pragma once

#include <optional>
#include <string>

// Names and values are UTF-8.
std::optional<std::string> environmentVariable(const std::string& name);
void setEnvironmentVariable(const std::string& name, const std::string& value);
void unsetEnvironmentVariable(const std::string& name);
