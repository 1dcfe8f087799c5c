// vintor-bank: the command-line companion of the exam station.
#include "base/SystemError.h"
#include "platform/Console.h"
#include "tools/vintor-bank/Cli.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <new>

namespace {

// Printed by usage: to standard output for --help, and to standard error with kExitUsage for any
// command-line mistake.
const char* const kUsage =
    R"(Использование: vintor-bank [--config ИМЯ] [--qpath КАТАЛОГ] КОМАНДА ...

Команды конфигурации:
  config show                  поля конфигурации, по одному в строке
  config set Имя=Значение ...  изменить только названные поля (пароль так не задаётся)
  config set-password          задать пароль: он читается из строки стандартного ввода
                               (на терминале не отображается); пустая строка — без пароля
  config check-password        проверить пароль из строки стандартного ввода
  config list                  имена всех конфигураций по алфавиту

Команды банка вопросов (каталог из --qpath или из QPath конфигурации):
  themes                       темы: имя, число вопросов, доля в билете; о пропущенных
                               папках и файлах сказано в стандартном выводе ошибок
  list ТЕМА                    список файлов вопросов темы
  show ФАЙЛ                    вопрос в виде JSON
  show --theme ТЕМА [N]        вопрос N темы или все вопросы темы
  ticket N [--starts C1,C2..]  вопросы билета N
  scramble ФАЙЛ...             зашифровать файлы вопросов
  unscramble ФАЙЛ...           расшифровать файлы вопросов
  scramble --all               зашифровать все файлы вопросов банка; на ошибке команда
                               останавливается, этот файл и следующие не меняются;
                               на терминале виден ход работы: тема и "N из M"
  unscramble --all             расшифровать все файлы вопросов банка, так же
  judge ФАЙЛ ОТВЕТ             1, если ответ верный, иначе 0
  print ТЕМА [--variants|--no-variants] [--answers] [--references] [--file-names]
        --output ФАЙЛ.rtf      вопросы темы в документе RTF, как их готовит CfgVintor:
                               с вариантами ответов (по умолчанию; --no-variants — без
                               них), с правильными ответами, со ссылками на документы,
                               с именами файлов вопросов; файл заменяется без вопроса

Параметры можно указывать до или после имени команды.
)";

// Options take a value and may stand anywhere; every other word belongs to the command.
bool parse(const std::vector<std::string>& words, CliOptions& options, bool& help) {
    // The value lambda may advance i, so an option's value is never taken as a word of its own.
    // Example: {"themes", "--qpath", "Q"} sets qpath to Q and leaves arguments {"themes"}.
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        auto value = [&](std::string& target) {
            // A value-taking option that is the last word has no value, so parsing fails and main
            // prints the usage.
            if (i + 1 >= words.size())
                return false;
            target = words[++i];
            return true;
        };
        // Holds the value of --qpath, --starts, --theme or --output until it is stored.
        std::string text;
        if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--all") {
            options.all = true;
        } else if (word == "--config") {
            if (!value(options.config))
                return false;
        } else if (word == "--qpath" || word == "--starts" || word == "--theme") {
            // The conditional picks the field that receives the text, and a repeated option
            // overwrites the earlier value.
            if (!value(text))
                return false;
            (word == "--qpath"    ? options.qpath
             : word == "--starts" ? options.starts
                                  : options.theme) = text;
        } else if (word == "--variants" || word == "--no-variants") {
            // A further --variants or --no-variants is refused only when options.variants already
            // tests true.
            if (options.variants)
                return false;
            options.variants = word == "--variants";
        } else if (word == "--answers") {
            options.answers = true;
        } else if (word == "--references") {
            options.references = true;
        } else if (word == "--file-names") {
            options.fileNames = true;
        } else if (word == "--output") {
            if (!value(text))
                return false;
            options.output = text;
        } else if (word.size() > 1 && word[0] == '-' && word != "-") {
            return false;
        } else {
            // Command words keep their order, so the first one becomes the command in main
            // wherever the options stand.
            options.arguments.push_back(word);
        }
    }
    return true;
}

int usage(std::ostream& out, int code) {
    out << kUsage;
    return code;
}

} // namespace

int main(int argc, char** argv) {
    CliOptions options;
    bool help = false;
    useUtf8Console();
    // A parse error wins over --help. Example: "--help --config" with no value prints the usage to
    // standard error, not standard output.
    if (!parse(commandLineArguments(argc, argv), options, help))
        return usage(std::cerr, kExitUsage);
    if (help)
        return usage(std::cout, kExitOk);
    // Options with no command word are a usage error.
    if (options.arguments.empty())
        return usage(std::cerr, kExitUsage);
    // The command is copied before erase removes it from the front. The words left over become the
    // command's operands.
    const std::string command = options.arguments.front();
    options.arguments.erase(options.arguments.begin());
    // When hasPrintOptions reports print options, any command other than print is refused rather
    // than running with them ignored.
    if (hasPrintOptions(options) && command != "print")
        return usage(std::cerr, kExitUsage);
    try {
        if (command == "print")
            return runPrintCommand(options);
        if (command == "config")
            return runConfigCommand(options);
        if (isBankCommand(command))
            return runBankCommand(command, options);
        // An unknown command word prints the usage.
        return usage(std::cerr, kExitUsage);
    } catch (const UsageError&) {
        // A UsageError thrown by a command gives the same text and exit code as a parse failure.
        return usage(std::cerr, kExitUsage);
    } catch (const std::bad_alloc&) {
        std::cerr << "Ошибка: недостаточно памяти\n";
        return kExitFailure;
    } catch (const std::filesystem::filesystem_error& e) {
        // filesystem_error is caught before std::exception, which it derives from, so its path and
        // error number reach describeFileError.
        std::cerr << "Ошибка: "
                  << describeFileError("Не удаётся обработать путь", e.path1(), e.code().value())
                  << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        // Any other standard exception prints only its own message.
        std::cerr << "Ошибка: " << e.what() << '\n';
        return kExitFailure;
    }
}
