// The registry kept in one .reg text file: each operation locks the file, reads it whole and,
// for a change, writes it anew beside itself and renames it over the old one.
#include "base/SafeFile.h"
#include "base/SystemError.h"
#include "platform/Registry.h"
#include "platform/RegistryFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry {

namespace fs = std::filesystem;

namespace {

// The store cannot be read or written: callers treat it like a key that cannot be opened.
struct StoreUnavailable {
    std::string reason;
};

std::string utf8Of(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

[[noreturn]] void unavailable(const fs::path& path, const char* what, int err) {
    throw StoreUnavailable{describeFileError(what, path, err)};
}

fs::path storePath() {
    if (const char* file = std::getenv("VINTOR_REGISTRY"); file && *file)
        return file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return fs::path(config) / "vintor" / "registry.reg";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "vintor" / "registry.reg";
    throw StoreUnavailable{"Не задан каталог хранилища реестра (нет переменной HOME)"};
}

// An flock on "<store>.lock", which is never replaced, unlike the store itself. A reader that
// cannot create the lock file reads without it: a writer could not write there either.
class StoreLock {
public:
    StoreLock(const fs::path& store, bool exclusive) {
        fs::path lock = store;
        lock += ".lock";
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0 && !exclusive)
            fd_ = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            if (exclusive)
                unavailable(lock, "Не удаётся заблокировать хранилище реестра", errno);
            return;
        }
        while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
                const int err = errno;
                ::close(fd_);
                unavailable(lock, "Не удаётся заблокировать хранилище реестра", err);
            }
        }
    }
    ~StoreLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

// The whole store; an empty registry when the file does not exist yet.
StoredKey readStore(const fs::path& store) {
    const int fd = ::open(store.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return parseStore("Windows Registry Editor Version 5.00\n", utf8Of(store));
        unavailable(store, "Не удаётся прочитать хранилище реестра", errno);
    }
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        unavailable(store, "Не удаётся прочитать хранилище реестра", EISDIR);
    }
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            unavailable(store, "Не удаётся прочитать хранилище реестра", err);
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return parseStore(text, utf8Of(store));
}

// Runs look on the store under a shared lock.
template <typename Look> auto lookAtStore(Look look) {
    const fs::path store = storePath();
    StoreLock lock(store, false);
    StoredKey root = readStore(store);
    return look(root);
}

// Runs change on the store under an exclusive lock; when it returns true the changed store is
// written. RegistryError passes through, a refused write becomes StoreUnavailable.
template <typename Change> void changeStore(Change change) {
    const fs::path store = storePath();
    std::error_code ec;
    fs::create_directories(store.parent_path(), ec);
    if (ec)
        unavailable(store.parent_path(), "Не удаётся создать каталог хранилища реестра",
                    ec.value());
    StoreLock lock(store, true);
    if (::access(store.c_str(), F_OK) == 0 && ::access(store.c_str(), W_OK) != 0)
        unavailable(store, "Хранилище реестра недоступно для записи", errno);
    StoredKey root = readStore(store);
    if (!change(root))
        return;
    try {
        writeFileAtomically(store, formatStore(root));
    } catch (const FileError& e) {
        throw StoreUnavailable{e.what()};
    }
}

} // namespace

struct Key::Impl {
    std::string path;
    std::vector<std::string> names;
    bool writable = false;
};

Key::Key() = default;
Key::~Key() = default;
Key::Key(Key&&) noexcept = default;
Key& Key::operator=(Key&&) noexcept = default;

bool Key::open(std::string_view path, bool create) {
    close();
    std::vector<std::string> names;
    if (!splitKeyPath(path, names)) {
        failure_ = "Недопустимое имя раздела реестра \"" + displayKey(path) + "\"";
        return false;
    }
    try {
        if (create) {
            changeStore([&](StoredKey& root) {
                bool created = false;
                makeKey(root, names, created);
                return created;
            });
        } else if (!lookAtStore([&](StoredKey& root) { return findKey(root, names) != nullptr; })) {
            failure_ = "Раздел реестра \"" + displayKey(path) + "\" не найден";
            return false;
        }
    } catch (const StoreUnavailable& e) {
        failure_ = e.reason;
        return false;
    }
    impl_ = std::make_unique<Impl>(Impl{std::string(path), std::move(names), create});
    return true;
}

bool Key::isOpen() const {
    return impl_ != nullptr;
}

void Key::close() {
    impl_.reset();
    failure_.clear();
}

std::optional<Value> Key::read(std::string_view name) const {
    if (!impl_)
        return std::nullopt;
    try {
        return lookAtStore([&](StoredKey& root) -> std::optional<Value> {
            const StoredKey* key = findKey(root, impl_->names);
            const StoredValue* value = key ? findValue(*key, name) : nullptr;
            if (!value)
                return std::nullopt;
            return value->value;
        });
    } catch (const StoreUnavailable&) {
        return std::nullopt;
    }
}

namespace {

void writeValue(const Key::Impl* impl, const std::string& failure, std::string_view name,
                Value value) {
    if (!impl)
        throw RegistryError(failure.empty() ? "Раздел реестра не открыт" : failure);
    if (!impl->writable)
        throw RegistryError("Раздел реестра \"" + displayKey(impl->path) +
                            "\" открыт только для чтения");
    if (!isValidValueName(name))
        throw RegistryError("Недопустимое имя значения реестра");
    try {
        changeStore([&](StoredKey& root) {
            StoredKey* key = findKey(root, impl->names);
            if (!key)
                throw RegistryError("Раздел реестра \"" + displayKey(impl->path) + "\" удалён");
            setValue(*key, name, std::move(value));
            return true;
        });
    } catch (const StoreUnavailable& e) {
        throw RegistryError(e.reason);
    }
}

} // namespace

void Key::writeString(std::string_view name, std::u16string_view text) {
    Value value{kString, {}};
    for (const char16_t unit : text) {
        value.data.push_back(static_cast<unsigned char>(unit & 0xFF));
        value.data.push_back(static_cast<unsigned char>(unit >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    writeValue(impl_.get(), failure_, name, std::move(value));
}

void Key::writeDword(std::string_view name, uint32_t number) {
    writeValue(impl_.get(), failure_, name,
               Value{kDword,
                     {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                      static_cast<unsigned char>(number >> 16),
                      static_cast<unsigned char>(number >> 24)}});
}

std::vector<std::string> Key::subkeys() const {
    if (!impl_)
        return {};
    try {
        return lookAtStore([&](StoredKey& root) {
            std::vector<std::string> names;
            if (const StoredKey* key = findKey(root, impl_->names)) {
                for (const StoredKey& subkey : key->subkeys)
                    names.push_back(subkey.name);
            }
            return names;
        });
    } catch (const StoreUnavailable&) {
        return {};
    }
}

bool deleteTree(std::string_view path) {
    std::vector<std::string> names;
    if (!splitKeyPath(path, names) || names.empty())
        return false;
    const std::string last = names.back();
    names.pop_back();
    bool removed = false;
    try {
        changeStore([&](StoredKey& root) {
            StoredKey* parent = findKey(root, names);
            removed = parent && removeSubkey(*parent, last);
            return removed;
        });
    } catch (const StoreUnavailable&) {
        return false;
    }
    return removed;
}

} // namespace registry
