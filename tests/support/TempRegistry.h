// A temporary registry store for tests: VINTOR_REGISTRY points into a fresh directory, or on
// Windows VINTOR_REGISTRY_KEY names a fresh key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// While the object lives, VINTOR_REGISTRY names file() in a new temporary directory (the file
// itself does not exist until something writes the registry). The destructor restores the
// previous VINTOR_REGISTRY and removes the directory. Not copyable; one per test is enough.
// Where the registry is the system's own (Windows), VINTOR_REGISTRY_KEY names a new key below
// HKEY_CURRENT_USER that stands in for HKEY_LOCAL_MACHINE; the destructor deletes it. There
// is no store file then (directory() and file() are empty): write() and read() go through
// that key, in the same .reg text.
class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    // Whether the registry is kept in a file: tests of the file itself need one.
    static bool storedInFile();

    const std::filesystem::path& directory() const { return directory_; }
    const std::filesystem::path& file() const { return file_; }

    // Replaces the store with text in .reg syntax (UTF-8); the header line is added when missing.
    void write(std::string_view text) const;
    // The store as .reg text as it is now; empty when nothing was written to it yet. A store
    // file is read as it is; the Windows registry is exported with values in the order it
    // lists them.
    std::string read() const;

    // Temporary files of a write in progress (or left by a killed writer) beside the store file.
    std::vector<std::filesystem::path> temporaryFiles() const {
        std::vector<std::filesystem::path> files;
        if (file_.empty())
            return files;
        const std::string prefix = file_.filename().string() + ".tmp";
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
            if (entry.path().filename().string().starts_with(prefix))
                files.push_back(entry.path());
        }
        return files;
    }

private:
    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::string key_; // the stand-in key, on Windows
    std::optional<std::string> previous_;
};
