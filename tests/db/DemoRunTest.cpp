// The run command's preparation of the demonstration, in a copy of the repository whose
// set-up script and programs are stand-ins that record how they were called.
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the run times out or crashes, so such a run fails every exit-code check.
struct RunResult {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Each test gets a fresh temporary copy that holds only the run script and the demonstration SQL.
// Executable scripts sit at the paths whose calls the tests expect. Each script appends one line
// per call to calls.log, so a test can compare the exact order of calls.
class DemoRunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(repo.isValid());
        ASSERT_TRUE(QDir(repo.path()).mkpath("scripts"));
        ASSERT_TRUE(QDir(repo.path()).mkpath("data/demo"));
        ASSERT_TRUE(
            QFile::copy(VINTOR_SOURCE_DIR "/scripts/run.sh", repo.filePath("scripts/run.sh")));
        ASSERT_TRUE(QFile::copy(VINTOR_SOURCE_DIR "/data/demo/mash.sql",
                                repo.filePath("data/demo/mash.sql")));
        // The setup script writes to $PWD/calls.log, while the other scripts write to a relative
        // calls.log. takeCalls reads all of them from the repository root.
        writeScript("scripts/setup.sh", "echo \"setup $*\" >> \"$PWD/calls.log\"\n");
        // The stand-in of vintor-bank keeps its values as the registry store writes them:
        // "config set" writes the fields it is given and keeps the password, the password
        // commands read a line of standard input.
        writeScript("build/run/tools/vintor-bank/vintor-bank",
                    "echo \"vintor-bank $*\" >> calls.log\n"
                    "store=\"$VINTOR_REGISTRY\"\n"
                    "case \"$*\" in\n"
                    "*'config set '*)\n"
                    "  { echo 'Windows Registry Editor Version 5.00'\n"
                    "    grep '^\"Password\"' \"$store\" 2>/dev/null\n"
                    "    for a in \"$@\"; do case $a in *=*) "
                    "echo \"\\\"${a%%=*}\\\"=\\\"${a#*=}\\\"\";; esac; done; } > \"$store.new\"\n"
                    "  mv \"$store.new\" \"$store\";;\n"
                    "*'config set-password')\n"
                    "  read -r p; grep -v '^\"Password\"' \"$store\" > \"$store.new\"\n"
                    "  echo \"\\\"Password\\\"=\\\"$p\\\"\" >> \"$store.new\"\n"
                    "  mv \"$store.new\" \"$store\";;\n"
                    "*'config check-password')\n"
                    "  read -r p; grep -qxF \"\\\"Password\\\"=\\\"$p\\\"\" \"$store\";;\n"
                    "esac\n");
        // The station script logs its arguments and VINTOR_REGISTRY, so the tests also check which
        // registry file it was given.
        writeScript("build/run/station/Vintor",
                    "echo \"Vintor $* $VINTOR_REGISTRY\" >> calls.log\n");
    }

    // Creates the parent directories, prepends a shebang and adds owner-execute, so the file can
    // be started directly. A failing ASSERT here only leaves this helper, and the caller goes on.
    void writeScript(const QString& path, const QByteArray& body) {
        ASSERT_TRUE(QDir(repo.path()).mkpath(QFileInfo(path).path()));
        QFile file(repo.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    RunResult run(const QStringList& arguments = {}, bool display = true) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing WAYLAND_DISPLAY leaves DISPLAY alone to decide whether a graphical screen is
        // present. Passing display=false removes both, which takes the no-display path.
        environment.remove("WAYLAND_DISPLAY");
        if (display)
            environment.insert("DISPLAY", ":99");
        else
            environment.remove("DISPLAY");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(repo.path());
        process.start("sh", QStringList{repo.filePath("scripts/run.sh")} + arguments);
        RunResult result;
        // A run gets at most 120 seconds. On timeout, the result keeps exitCode -1 and empty
        // texts.
        if (!process.waitForFinished(120000))
            return result;
        // A crash reports -1 instead of an exit code that means nothing.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromUtf8(process.readAllStandardOutput());
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // The calls made since the last look, one line each.
    QStringList takeCalls() {
        // If no script was called, the log does not exist and the result is empty.
        QFile log(repo.filePath("calls.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList calls = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        // Removing the log makes the next takeCalls see only calls made after this one.
        log.remove();
        return calls;
    }

    // The canonical path resolves any symbolic links in the temporary directory. The expected call
    // lines and file paths are all built from it.
    QString root() const { return QDir(repo.path()).canonicalPath(); }
    QString database() const { return root() + "/.demo/mash.sqlite"; }
    QString registry() const { return root() + "/.demo/registry.reg"; }
    // The tool script turns each key=value argument of "config set" into one quoted line of the
    // store. It keeps only an existing Password line.
    QString configSet() const {
        return "vintor-bank --config MashTest config set QPath=" + root() +
               "/data/demo/ DBAlias=" + database();
    }
    static QString passwordCheck() { return "vintor-bank --config MashTest config check-password"; }
    static QString passwordSet() { return "vintor-bank --config MashTest config set-password"; }
    // Gives an empty string while no store file exists.
    QString storeText() const {
        QFile store(registry());
        return store.open(QIODevice::ReadOnly) ? QString::fromUtf8(store.readAll()) : QString();
    }

    QTemporaryDir repo;
};

} // namespace

TEST_F(DemoRunTest, FirstRunPreparesEverythingAndStartsTheStation) {
    const RunResult result = run();
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // After "config set", the store holds no Password line, so check-password finds nothing and
    // fails. That failure is followed by set-password, and only then does the station start.
    EXPECT_EQ(takeCalls(), (QStringList{"setup run", configSet(), passwordCheck(), passwordSet(),
                                        "Vintor MashTest " + registry()}));
    // The line holds the password that set-password read from its standard input.
    EXPECT_TRUE(storeText().contains("\"Password\"=\"1234\"\n")) << storeText().toStdString();
    EXPECT_EQ(runSql(database(), {"SELECT count(*) FROM sqlite_master WHERE name IN "
                                  "('Работники цеха эксплуатации', 'Результаты тестирования')"}),
              QStringList{"2"});
}

TEST_F(DemoRunTest, SecondRunRedoesOnlyWhatIsMissing) {
    ASSERT_EQ(run().exitCode, 0);
    // Clears the first run's calls, so the next comparison holds only the second run's.
    takeCalls();
    // A result recorded in the demonstration stays.
    ASSERT_EQ(runSql(database(), {"INSERT INTO \"Результаты тестирования\" (\"Билет\") VALUES (7)",
                                  "SELECT count(*) FROM \"Результаты тестирования\""}),
              QStringList{"1"});

    ASSERT_EQ(run().exitCode, 0);
    // The store still names the demonstration and the password check passes, so neither "config
    // set" nor set-password is repeated.
    EXPECT_EQ(takeCalls(),
              (QStringList{"setup run", passwordCheck(), "Vintor MashTest " + registry()}));
    EXPECT_EQ(runSql(database(), {"SELECT count(*) FROM \"Результаты тестирования\""}),
              QStringList{"1"});

    // A lost database is made again; the configuration is left as it is.
    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_EQ(run().exitCode, 0);
    EXPECT_EQ(takeCalls(),
              (QStringList{"setup run", passwordCheck(), "Vintor MashTest " + registry()}));
    EXPECT_TRUE(QFile::exists(database()));

    // A configuration that no longer points at the demonstration, or has lost its password, is
    // written again.
    QFile store(registry());
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    // The new store points QPath elsewhere and has no Password line. This leads to both "config
    // set" and set-password.
    store.write("Windows Registry Editor Version 5.00\n\"QPath\"=\"/elsewhere/\"\n");
    store.close();
    ASSERT_EQ(run().exitCode, 0);
    EXPECT_EQ(takeCalls(), (QStringList{"setup run", configSet(), passwordCheck(), passwordSet(),
                                        "Vintor MashTest " + registry()}));
    EXPECT_TRUE(storeText().contains("\"Password\"=\"1234\"\n")) << storeText().toStdString();
}

TEST_F(DemoRunTest, WithoutADisplayPreparesAndSaysSo) {
    // With no display, everything is still prepared, but the station is not started and the exit
    // code is 1.
    const RunResult result = run({}, false);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains("Нет графического экрана")) << result.errors.toStdString();
    EXPECT_EQ(takeCalls(), (QStringList{"setup run", configSet(), passwordCheck(), passwordSet()}));
    EXPECT_TRUE(QFile::exists(database()));
}

TEST_F(DemoRunTest, ArgumentStartsTheConfigurationToolWhenItExists) {
    // The "cfg" argument asks for the configuration-tool script. While none exists, the run
    // prepares the demonstration and then exits 1 with the message.
    RunResult result = run({"cfg"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains("Программы настройки CfgVintor пока нет"))
        << result.errors.toStdString();
    EXPECT_EQ(takeCalls(), (QStringList{"setup run", configSet(), passwordCheck(), passwordSet()}));

    writeScript("build/run/cfgtool/CfgVintor",
                "echo \"CfgVintor $* $VINTOR_REGISTRY\" >> calls.log\n");
    // The first cfg run has already written the configuration, so this run only checks the
    // password before starting the tool.
    result = run({"cfg"});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(takeCalls(),
              (QStringList{"setup run", passwordCheck(), "CfgVintor MashTest " + registry()}));
}

TEST_F(DemoRunTest, FailuresStopBeforeTheStationStarts) {
    // This script logs nothing and fails every call, so only the setup call appears, and the run
    // stops at writing the configuration.
    writeScript("build/run/tools/vintor-bank/vintor-bank", "exit 2\n");
    RunResult result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains("Не удалось записать демонстрационную конфигурацию"))
        << result.errors.toStdString();
    EXPECT_EQ(takeCalls(), QStringList{"setup run"});

    // Only commands ending in "password" fail. "config set" succeeds, the failed check leads to
    // set-password, and that failure stops the run.
    writeScript("build/run/tools/vintor-bank/vintor-bank",
                "echo \"vintor-bank $*\" >> calls.log\n"
                "case \"$*\" in *password) exit 1;; esac\n");
    result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains("Не удалось задать пароль демонстрационной конфигурации"))
        << result.errors.toStdString();
    EXPECT_EQ(takeCalls(), (QStringList{"setup run", configSet(), passwordCheck(), passwordSet()}));

    // A script that fails half-way leaves no half-made database behind.
    ASSERT_TRUE(QFile::remove(database()));
    // The appended statement targets a table that does not exist, so building the database fails.
    // Neither the database nor its ".new" file may remain. The run stops before any configuration
    // call.
    QFile script(repo.filePath("data/demo/mash.sql"));
    ASSERT_TRUE(script.open(QIODevice::Append));
    script.write("INSERT INTO nowhere VALUES (1);\n");
    script.close();
    result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains("Не удалось создать демонстрационную базу данных"))
        << result.errors.toStdString();
    EXPECT_FALSE(QFile::exists(database()));
    EXPECT_FALSE(QFile::exists(database() + ".new"));
    EXPECT_EQ(takeCalls(), QStringList{"setup run"});
}
