// A loaded question as one line of JSON, texts in UTF-8.
#pragma once

#include "core/Quest.h"

#include <string>
#include <string_view>

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped.
std::string jsonString(std::string_view utf8);

// {"Index":..,"Ordered":..,"Picture":..,"Answer":..,"Reference":..,"Text":..,"Variants":[..]}
std::string questionJson(const TQuest& quest);
