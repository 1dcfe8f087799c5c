/*
 * Turns errno values into short Russian reasons and builds one-line messages that name the file a
 * failure concerns. describeFileError goes through systemErrorText, and describeFileProblem takes
 * a ready reason. Both use pathText, so the message is UTF-8 whatever the platform's narrow
 * encoding.
 */
#include "base/SystemError.h"

#include <cerrno>

std::string systemErrorText(int err) {
    // Codes with one meaning share a text, as EACCES and EPERM do. A code not listed gives its
    // number, so 9999 reads "ошибка системы с кодом 9999".
    switch (err) {
    case ENOENT:
        return "файл или каталог не найден";
    case EACCES:
    case EPERM:
        return "нет доступа";
    case ENOSPC:
        return "нет места на диске";
    case EROFS:
        return "диск только для чтения";
    case EISDIR:
        return "это каталог";
    case ENOTDIR:
        return "часть пути не является каталогом";
    case EEXIST:
        return "файл уже существует";
    case ELOOP:
        return "слишком много символических ссылок";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case EIO:
        return "ошибка ввода-вывода";
#ifdef EDQUOT // not in every C library: Windows has no disk quotas of this kind
    // This case is compiled only where the C library defines EDQUOT.
    case EDQUOT:
        return "превышена квота диска";
#endif
    case EBUSY:
    case ETXTBSY:
        return "файл занят";
    case ENOLCK:
        return "блокировки недоступны";
    case EINTR:
        return "операция прервана";
    case ENOMEM:
        return "недостаточно памяти";
    case EFBIG:
    case EOVERFLOW:
        return "файл слишком большой";
    case ENXIO:
    case ENODEV:
        return "устройство недоступно";
    case EAGAIN:
        return "ресурс временно недоступен";
    case EXDEV:
        return "файлы находятся на разных дисках";
    case ENOTEMPTY:
        return "каталог не пуст";
    case EINVAL:
        return "недопустимое имя или операция";
    case EOPNOTSUPP:
        return "операция не поддерживается файловой системой";
    default:
        return "ошибка системы с кодом " + std::to_string(err);
    }
}

std::string pathText(const std::filesystem::path& path) {
    // u8string yields char8_t. The bytes are copied unchanged into std::string, so the message
    // keeps UTF-8 even where path.string() would use another code page.
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

std::string describeFileProblem(const char* what, const std::filesystem::path& path,
                                const std::string& reason) {
    // For example, what "Не удаётся записать файл", path a.txt and reason "нет доступа" give: Не
    // удаётся записать файл "a.txt": нет доступа.
    return std::string(what) + " \"" + pathText(path) + "\": " + reason;
}

std::string describeFileError(const char* what, const std::filesystem::path& path, int err) {
    return describeFileProblem(what, path, systemErrorText(err));
}
