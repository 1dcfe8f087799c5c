// vintor-bank config ...: show, set, set-password, check-password, list.
#include "base/Win1251.h"
#include "core/ConfigUnit.h"
#include "core/PasswordDigest.h"
#include "tools/vintor-bank/Cli.h"
#include "tools/vintor-bank/SecretInput.h"

#include <charconv>
#include <functional>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace {

// One Name=Value argument: the field it names and how it changes a record.
struct Change {
    std::string field;
    std::function<void(TConfig&)> apply;
};

// Windows-1251 text of a UTF-8 argument; what names the argument in the message.
std::string fromArgument(const std::string& utf8, const std::string& what) {
    bool ok = true;
    std::string text = win1251::fromUtf8(utf8, &ok);
    if (!ok)
        throw std::runtime_error(what + " содержит символы вне кодировки Windows-1251");
    return text;
}

long long parseInteger(const std::string& name, const std::string& text, long long low,
                       long long high) {
    long long number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || number < low ||
        number > high)
        throw std::runtime_error("Неверное значение поля \"" + name + "\": \"" + text +
                                 "\" (нужно целое число от " + std::to_string(low) + " до " +
                                 std::to_string(high) + ")");
    return number;
}

// Starts as decimal codes separated by commas ("7,152,13,200"); the empty text is no code.
// Code 0 cannot be stored: the registry cuts a string at its first NUL.
std::string parseStarts(const std::string& text) {
    std::string starts;
    size_t start = 0;
    while (!text.empty()) {
        const size_t comma = text.find(',', start);
        std::string code = text.substr(start, comma == std::string::npos ? comma : comma - start);
        while (!code.empty() && code.front() == ' ')
            code.erase(code.begin());
        while (!code.empty() && code.back() == ' ')
            code.pop_back();
        starts += static_cast<char>(parseInteger("Starts", code, 1, 255));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return starts;
}

std::string showStarts(const std::string& starts) {
    std::string text;
    for (const char c : starts) {
        if (!text.empty())
            text += ',';
        text += std::to_string(static_cast<unsigned char>(c));
    }
    return text;
}

std::string showPassword(const std::string& stored) {
    if (stored.empty())
        return "<none>";
    return isPasswordDigest(stored) ? "<digest>" : "<clear>";
}

// The change that one Name=Value argument asks for; throws before anything is changed.
Change parseAssignment(const std::string& argument) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos)
        throw UsageError{};
    const std::string name = argument.substr(0, equals);
    const std::string value = argument.substr(equals + 1);

    if (name == "Starts") {
        std::string starts = parseStarts(value);
        return {name, [starts](TConfig& c) { c.Starts = starts; }};
    }
    // Any process of the computer can read a command line.
    if (name == "Password")
        throw std::runtime_error(
            "Пароль нельзя задавать в командной строке: её видят другие программы компьютера. "
            "Задайте его командой \"config set-password\", она читает пароль со стандартного "
            "ввода");
    for (const ConfigField& field : configFields()) {
        if (name != field.name)
            continue;
        switch (field.kind) {
        case ConfigField::Kind::Text: {
            const auto member = std::get<std::string TConfig::*>(field.member);
            std::string text = fromArgument(value, "Значение поля \"" + name + "\"");
            return {name, [member, text](TConfig& c) { c.*member = text; }};
        }
        case ConfigField::Kind::Integer: {
            const auto member = std::get<int32_t TConfig::*>(field.member);
            const auto number =
                static_cast<int32_t>(parseInteger(name, value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
            return {name, [member, number](TConfig& c) { c.*member = number; }};
        }
        case ConfigField::Kind::KeyCode: {
            const auto member = std::get<uint16_t TConfig::*>(field.member);
            const auto code = static_cast<uint16_t>(parseInteger(name, value, 0, 0xFFFF));
            return {name, [member, code](TConfig& c) { c.*member = code; }};
        }
        }
    }
    throw std::runtime_error("Нет такого поля конфигурации: \"" + name + "\"");
}

// One field as "show" prints it: Starts as codes, the password only as the kind of its form.
std::string showField(const ConfigField& field, const TConfig& c) {
    const std::string_view name = field.name;
    if (name == "Starts")
        return showStarts(c.Starts);
    if (name == "Password")
        return showPassword(c.Password);
    switch (field.kind) {
    case ConfigField::Kind::Text:
        return win1251::toUtf8(c.*std::get<std::string TConfig::*>(field.member));
    case ConfigField::Kind::Integer:
        return std::to_string(c.*std::get<int32_t TConfig::*>(field.member));
    case ConfigField::Kind::KeyCode:
        return std::to_string(c.*std::get<uint16_t TConfig::*>(field.member));
    }
    return {};
}

// LoadConfig, but a registry that cannot be read is an error here, not a set of defaults.
void loadOrFail() {
    const std::string failure = loadConfigChecked(Config);
    if (!failure.empty())
        throw std::runtime_error("Не удаётся открыть конфигурацию \"" +
                                 win1251::toUtf8(ConfigName) + "\": " + failure);
}

int show() {
    loadOrFail();
    for (const ConfigField& field : configFields())
        std::cout << field.name << '=' << showField(field, Config) << '\n';
    return kExitOk;
}

// Only the named values are written, in one change of the registry: others that another
// program changes meanwhile are kept.
int set(const std::vector<std::string>& assignments) {
    if (assignments.empty())
        throw UsageError{};
    std::vector<Change> changes;
    for (const std::string& assignment : assignments)
        changes.push_back(parseAssignment(assignment));
    std::vector<std::string> fields;
    for (const Change& change : changes) {
        change.apply(Config);
        fields.push_back(change.field);
    }
    saveConfigFields(Config, fields);
    return kExitOk;
}

// A line of standard input as Windows-1251, without its line end.
std::string passwordLine(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// The new password comes on standard input, never on the command line; typed on a terminal it
// is not shown and asked for twice. An empty line removes the password.
int setPassword() {
    const bool terminal = standardInputIsTerminal();
    std::string line;
    if (!readSecretLine("Новый пароль (пустая строка — без пароля): ", line))
        throw std::runtime_error("Пароль не введён: стандартный ввод пуст. Пароль не изменён");
    if (terminal) {
        std::string again;
        if (!readSecretLine("Повторите пароль: ", again) || again != line)
            throw std::runtime_error("Пароли не совпадают. Пароль не изменён");
    }
    SetPassword(fromArgument(passwordLine(line), "Пароль"));
    saveConfigFields(Config, {"Password"});
    return kExitOk;
}

// The typed text comes on standard input, never on the command line where others can see it.
int checkPassword() {
    loadOrFail();
    std::string line;
    std::getline(std::cin, line);
    bool ok = true;
    const std::string text = win1251::fromUtf8(passwordLine(line), &ok);
    return ok && PasswordMatches(text) ? kExitOk : kExitFailure;
}

int list() {
    for (const std::string& name : listConfigs())
        std::cout << win1251::toUtf8(name) << '\n';
    return kExitOk;
}

} // namespace

int runConfigCommand(const CliOptions& options) {
    if (options.arguments.empty())
        throw UsageError{};
    const std::string& command = options.arguments.front();
    const std::vector<std::string> rest(options.arguments.begin() + 1, options.arguments.end());
    if (command != "set" && !rest.empty())
        throw UsageError{};
    ConfigName = fromArgument(options.config, "Имя конфигурации");
    if (command == "show")
        return show();
    if (command == "set")
        return set(rest);
    if (command == "set-password")
        return setPassword();
    if (command == "check-password")
        return checkPassword();
    if (command == "list")
        return list();
    throw UsageError{};
}
