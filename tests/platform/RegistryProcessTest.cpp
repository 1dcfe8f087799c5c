// The registry store shared by processes: concurrent writers, and a writer killed mid-write.
#include "platform/Registry.h"
#include "support/ChildProcess.h"
#include "support/TempRegistry.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

using registry::Key;

namespace {

// The values V0, V1, ... of the key, up to the first one missing; checks each holds its number.
// Only while no writer runs: each value is read on its own.
int countConsecutiveValues(const std::string& keyName) {
    Key key;
    if (!key.open("Software\\Test\\" + keyName, false))
        return 0;
    int count = 0;
    while (const auto value = key.read("V" + std::to_string(count))) {
        EXPECT_EQ(registry::dwordOf(*value), static_cast<uint32_t>(count));
        ++count;
    }
    return count;
}

TEST(RegistryProcesses, TwoWritersOfTheirOwnKeysLoseNothing) {
    TempRegistry store;
    constexpr int kCount = 150;
    const pid_t first = startProcess(REGISTRY_WRITER, {"Первый", std::to_string(kCount)});
    const pid_t second = startProcess(REGISTRY_WRITER, {"Второй", std::to_string(kCount)});
    EXPECT_EQ(waitProcess(first), 0);
    EXPECT_EQ(waitProcess(second), 0);
    EXPECT_EQ(countConsecutiveValues("Первый"), kCount);
    EXPECT_EQ(countConsecutiveValues("Второй"), kCount);
    Key key;
    ASSERT_TRUE(key.open("Software\\Test\\Первый", false));
    EXPECT_FALSE(key.read("V" + std::to_string(kCount)).has_value());
}

// Temporary files of a write in progress, beside the store.
std::vector<std::filesystem::path> temporaryFiles(const TempRegistry& store) {
    std::vector<std::filesystem::path> files;
    const std::string prefix = store.file().filename().string() + ".tmp";
    for (const auto& entry : std::filesystem::directory_iterator(store.directory())) {
        if (entry.path().filename().string().starts_with(prefix))
            files.push_back(entry.path());
    }
    return files;
}

TEST(RegistryProcesses, WriterKilledMidWriteLeavesAWholeFile) {
    TempRegistry store;
    // A large value makes every write long, so that the kill lands inside one.
    const std::u16string ballast(1'000'000, u'ж');
    {
        Key key;
        ASSERT_TRUE(key.open("Software\\Ballast", true));
        key.writeString("Data", ballast);
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const auto& file : temporaryFiles(store))
            std::filesystem::remove(file);
        const int before = countConsecutiveValues("Killed");
        const pid_t writer = startProcess(REGISTRY_WRITER, {"Killed", "100000"});
        // Kill it as soon as it writes its temporary file, wherever it is in that write.
        bool stopped = false;
        while (!stopped && temporaryFiles(store).empty())
            stopped = waitpid(writer, nullptr, WNOHANG) != 0;
        ASSERT_FALSE(stopped) << "the writer ended before it was killed";
        kill(writer, SIGKILL);
        waitProcess(writer);

        const int after = countConsecutiveValues("Killed");
        EXPECT_GE(after, before);
        EXPECT_LE(after, before + 1);
        Key key;
        ASSERT_TRUE(key.open("Software\\Ballast", false));
        EXPECT_EQ(registry::stringOf(*key.read("Data")), ballast);
    }
    // A later writer goes on from the file the killed one left.
    Key key;
    ASSERT_TRUE(key.open("Software\\Test\\Killed", true));
    key.writeDword("After", 1);
    EXPECT_EQ(registry::dwordOf(*key.read("After")), 1u);
}

} // namespace
