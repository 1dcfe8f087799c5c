// The registry kept in one .reg text file: each operation locks the file, reads it whole and,
// for a change, writes it anew beside itself and renames it over the old one.
#include "base/SafeFile.h"
#include "base/SystemError.h"
#include "platform/Registry.h"
#include "platform/RegistryFile.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

namespace registry {

namespace fs = std::filesystem;

namespace {

// How long an operation waits for a lock that another program holds.
constexpr std::chrono::seconds kLockWait{5};
constexpr std::chrono::milliseconds kLockPoll{20};

// Only its owner reads the store: it holds the password digests.
constexpr fs::perms kStorePerms = fs::perms::owner_read | fs::perms::owner_write;
constexpr mode_t kDirectoryMode = 0700;
constexpr mode_t kLockMode = 0600;

const char* const kEmptyStore = "Windows Registry Editor Version 5.00\n";

// The store cannot be read or written: callers treat it like a key that cannot be opened.
struct StoreUnavailable {
    std::string reason;
};

[[noreturn]] void unavailable(const fs::path& path, const char* what, int err) {
    throw StoreUnavailable{describeFileError(what, path, err)};
}

// The store file, links followed, so that every path to one store shares one lock.
fs::path storePath() {
    fs::path file;
    if (const char* named = std::getenv("VINTOR_REGISTRY"); named && *named)
        file = named;
    else if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        file = fs::path(config) / "vintor" / "registry.reg";
    else if (const char* home = std::getenv("HOME"); home && *home)
        file = fs::path(home) / ".config" / "vintor" / "registry.reg";
    else
        throw StoreUnavailable{"Не задан каталог хранилища реестра (нет переменной HOME)"};
    try {
        file = resolveLinks(file);
    } catch (const FileError& e) {
        throw StoreUnavailable{e.what()};
    }
    // Anything but a regular file is refused before its lock is made beside it.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        const char* what = "Не удаётся прочитать хранилище реестра";
        if (S_ISDIR(info.st_mode))
            unavailable(file, what, EISDIR);
        throw StoreUnavailable{describeFileProblem(what, file, "это не обычный файл")};
    }
    return file;
}

// Creates the missing directories of path, each readable by its owner only.
void makeDirectories(const fs::path& directory) {
    if (directory.empty())
        return;
    fs::path built;
    for (const fs::path& part : directory) {
        built /= part;
        if (::mkdir(built.c_str(), kDirectoryMode) != 0 && errno != EEXIST)
            unavailable(built, "Не удаётся создать каталог хранилища реестра", errno);
    }
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0)
        unavailable(directory, "Не удаётся создать каталог хранилища реестра", errno);
    if (!S_ISDIR(info.st_mode))
        unavailable(directory, "Не удаётся создать каталог хранилища реестра", ENOTDIR);
}

// An flock on "<store>.lock", which is never replaced, unlike the store itself. A reader that
// cannot create the lock file reads without it: a writer could not write there either. The
// wait for a lock held by another program (one that is stopped, say) ends after kLockWait.
class StoreLock {
public:
    StoreLock(const fs::path& store, bool exclusive) {
        fs::path lock = store;
        lock += ".lock";
        const int flags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | flags, kLockMode);
        writable_ = fd_ >= 0;
        if (fd_ < 0 && !exclusive)
            fd_ = ::open(lock.c_str(), O_RDONLY | flags);
        if (fd_ < 0) {
            if (exclusive)
                unavailable(lock, "Не удаётся заблокировать хранилище реестра", errno);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                ::close(fd_);
                if (err == EWOULDBLOCK)
                    throw StoreUnavailable{"Хранилище реестра \"" + pathText(store) +
                                           "\" занято другой программой: оно не освободилось за " +
                                           std::to_string(kLockWait.count()) +
                                           " секунд. Повторите позже."};
                unavailable(lock, "Не удаётся заблокировать хранилище реестра", err);
            }
            std::this_thread::sleep_for(kLockPoll);
        }
    }
    ~StoreLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Whether the lock file could be opened for writing, as every writer must.
    bool writable() const { return writable_; }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
    bool writable_ = false;
};

// Zero when the existing store may be replaced, else the error; a file nobody may write counts
// as read-only even for root, as the safe file writer refuses it.
int storeWriteError(const fs::path& store) {
    struct stat info {};
    if (::stat(store.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if ((info.st_mode & 0222) == 0)
        return EACCES;
    return ::faccessat(AT_FDCWD, store.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The whole store; an empty registry when the file does not exist yet.
StoredKey readStore(const fs::path& store) {
    struct stat info {};
    if (::lstat(store.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return parseStore(kEmptyStore, pathText(store));
        unavailable(store, "Не удаётся прочитать хранилище реестра", errno);
    }
    try {
        return parseStore(readWholeFile(store), pathText(store));
    } catch (const FileError& e) {
        throw StoreUnavailable{e.what()};
    }
}

// Runs look on the store under a shared lock; look also gets whether a change could be made.
template <typename Look> auto lookAtStore(Look look) {
    const fs::path store = storePath();
    StoreLock lock(store, false);
    StoredKey root = readStore(store);
    if constexpr (std::is_invocable_v<Look, StoredKey&, int>) {
        const int writeError = lock.writable() ? storeWriteError(store) : EACCES;
        return look(root, writeError);
    } else {
        return look(root);
    }
}

// Runs change on the store under an exclusive lock; when it returns true the changed store is
// written. RegistryError passes through, a refused write becomes StoreUnavailable.
template <typename Change> void changeStore(Change change) {
    const fs::path store = storePath();
    makeDirectories(store.parent_path());
    StoreLock lock(store, true);
    // Holding the lock, no other writer runs: temporary files now are those of killed writers.
    removeTemporaryFiles(store);
    if (const int err = storeWriteError(store); err != 0)
        unavailable(store, "Хранилище реестра недоступно для записи", err);
    StoredKey root = readStore(store);
    if (!change(root))
        return;
    try {
        writeFileAtomically(store, formatStore(root), kStorePerms);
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
    writeValue(impl_.get(), failure_, name, stringValue(text));
}

void Key::writeDword(std::string_view name, uint32_t number) {
    writeValue(impl_.get(), failure_, name, dwordValue(number));
}

std::vector<std::string> Key::subkeys() const {
    if (!impl_)
        return {};
    try {
        return lookAtStore([&](StoredKey& root) {
            std::vector<std::string> names;
            if (const StoredKey* key = findKey(root, impl_->names)) {
                for (const auto& [folded, subkey] : key->subkeys)
                    names.push_back(subkey->name);
            }
            return names;
        });
    } catch (const StoreUnavailable&) {
        return {};
    }
}

void writeValues(std::string_view path, const std::vector<NamedValue>& values) {
    const std::string first = values.empty() ? std::string() : values.front().name;
    std::vector<std::string> names;
    if (!splitKeyPath(path, names))
        throw RegistryError("Недопустимое имя раздела реестра \"" + displayKey(path) + "\"", first);
    for (const NamedValue& value : values) {
        if (!isValidValueName(value.name))
            throw RegistryError("Недопустимое имя значения реестра", value.name);
    }
    try {
        changeStore([&](StoredKey& root) {
            bool created = false;
            StoredKey& key = makeKey(root, names, created);
            for (const NamedValue& value : values)
                setValue(key, value.name, value.value);
            return created || !values.empty();
        });
    } catch (const StoreUnavailable& e) {
        throw RegistryError(e.reason, first);
    } catch (const RegistryError& e) {
        throw RegistryError(e.what(), first);
    }
}

KeyValues readValues(std::string_view path, const std::vector<std::string>& names,
                     bool forWriting) {
    KeyValues result;
    std::vector<std::string> keyNames;
    if (!splitKeyPath(path, keyNames)) {
        result.failure = "Недопустимое имя раздела реестра \"" + displayKey(path) + "\"";
        return result;
    }
    try {
        lookAtStore([&](StoredKey& root, int writeError) {
            const StoredKey* key = findKey(root, keyNames);
            if (!key) {
                result.outcome = KeyRead::Missing;
                return;
            }
            if (forWriting && writeError != 0) {
                result.failure = describeFileError("Хранилище реестра недоступно для записи",
                                                   storePath(), writeError);
                return;
            }
            result.outcome = KeyRead::Read;
            for (const std::string& name : names) {
                const StoredValue* value = findValue(*key, name);
                result.values.push_back(value ? std::optional<Value>(value->value) : std::nullopt);
            }
        });
    } catch (const StoreUnavailable& e) {
        result.outcome = KeyRead::Unavailable;
        result.failure = e.reason;
    }
    return result;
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
