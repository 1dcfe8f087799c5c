// The registry store shared by processes: concurrent, killed and stopped writers.
#include "platform/Registry.h"
#include "support/ChildProcess.h"
#include "support/TempRegistry.h"

#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

using registry::Key;

namespace {

// The values V0, V1, ... of the key, up to the first one missing; checks each holds its number.
// Read at one moment, so that it may run while a writer works.
int countConsecutiveValues(const std::string& keyName, int limit = 1000) {
    std::vector<std::string> names;
    for (int i = 0; i < limit; ++i)
        names.push_back("V" + std::to_string(i));
    const registry::KeyValues values = registry::readValues("Software\\Test\\" + keyName, names);
    int count = 0;
    while (count < static_cast<int>(values.values.size()) && values.values[count]) {
        EXPECT_EQ(registry::dwordOf(*values.values[count]), static_cast<uint32_t>(count));
        ++count;
    }
    return count;
}

TEST(RegistryProcesses, TwoWritersOfTheirOwnKeysLoseNothing) {
    TempRegistry store;
    constexpr int kCount = 60;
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

// Starts a writer of many values and returns once it is inside a write, with its temporary
// file made, or -1 when it ended first.
pid_t writerInsideAWrite(const TempRegistry& store, const std::string& keyName) {
    const pid_t writer = startProcess(REGISTRY_WRITER, {keyName, "100000"});
    while (store.temporaryFiles().empty()) {
        if (waitpid(writer, nullptr, WNOHANG) != 0)
            return -1;
    }
    return writer;
}

// A large value makes every write long, so that a kill or a stop lands inside one.
void addBallast(const std::u16string& ballast) {
    Key key;
    ASSERT_TRUE(key.open("Software\\Ballast", true));
    key.writeString("Data", ballast);
}

TEST(RegistryProcesses, WriterKilledMidWriteLeavesAWholeFileAndTheNextRemovesItsLeftovers) {
    TempRegistry store;
    const std::u16string ballast(300'000, u'ж');
    addBallast(ballast);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int before = countConsecutiveValues("Killed");
        const pid_t writer = writerInsideAWrite(store, "Killed");
        ASSERT_NE(writer, -1) << "the writer ended before it was killed";
        kill(writer, SIGKILL);
        waitProcess(writer);

        // Every value written before the kill is there; how many writes ended between the
        // temporary file being seen and the kill depends on the machine's load.
        EXPECT_GE(countConsecutiveValues("Killed"), before);
        Key key;
        ASSERT_TRUE(key.open("Software\\Ballast", false));
        EXPECT_EQ(registry::stringOf(*key.read("Data")), ballast);

        // What the killed writer left is as private as the store, and the next writer
        // removes it.
        const auto leftovers = store.temporaryFiles();
        for (const auto& file : leftovers)
            EXPECT_EQ(std::filesystem::status(file).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ASSERT_TRUE(key.open("Software\\Test\\Killed", true));
        key.writeDword("After", 1);
        EXPECT_EQ(registry::dwordOf(*key.read("After")), 1u);
        EXPECT_TRUE(store.temporaryFiles().empty());
    }
}

TEST(RegistryProcesses, StoppedWriterMakesOthersGiveUpWithAMessageNamingTheStore) {
    TempRegistry store;
    addBallast(std::u16string(300'000, u'ж'));
    pid_t writer = -1;
    // Stopped inside a write, it holds the lock; a temporary file still there shows it.
    for (int attempt = 0; attempt < 20 && writer == -1; ++attempt) {
        writer = writerInsideAWrite(store, "Stopped");
        if (writer == -1)
            continue;
        kill(writer, SIGSTOP);
        if (store.temporaryFiles().empty()) {
            kill(writer, SIGKILL);
            waitProcess(writer);
            writer = -1;
        }
    }
    ASSERT_NE(writer, -1) << "no writer could be stopped inside a write";

    Key key;
    EXPECT_FALSE(key.open("Software\\Ballast", false));
    EXPECT_THAT(key.failure(),
                testing::HasSubstr("\"" + store.file().string() + "\" занято другой программой"));

    kill(writer, SIGKILL);
    waitProcess(writer);
    EXPECT_TRUE(key.open("Software\\Ballast", false)) << key.failure();
}

} // namespace
