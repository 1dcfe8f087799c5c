// A temporary registry store for tests: VINTOR_REGISTRY points into a fresh directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// While the object lives, VINTOR_REGISTRY names file() in a new temporary directory (the file
// itself does not exist until something writes the registry). The destructor restores the
// previous VINTOR_REGISTRY and removes the directory. Not copyable; one per test is enough.
class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    const std::filesystem::path& file() const { return file_; }

    // Replaces the store with text in .reg syntax (UTF-8); the header line is added when missing.
    void write(std::string_view text) const;
    // The store file as it is now; empty when it does not exist.
    std::string read() const;

private:
    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::optional<std::string> previous_;
};
