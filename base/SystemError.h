// Texts in the users' language for failures reported by the operating system.
#pragma once

#include <filesystem>
#include <string>

// The reason of a failure with error code err (an errno value), in Russian.
std::string systemErrorText(int err);

// "<what> "<path>": <reason>", the path in UTF-8: a message that names the file it is about.
std::string describeFileError(const char* what, const std::filesystem::path& path, int err);
// The same with a reason of our own (Russian, UTF-8) instead of an error code.
std::string describeFileProblem(const char* what, const std::filesystem::path& path,
                                const std::string& reason);
// The UTF-8 text of a path, for messages.
std::string pathText(const std::filesystem::path& path);
