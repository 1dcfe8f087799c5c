/*
 * Starts a throwaway PostgreSQL server in a fresh temporary directory, reachable only through a
 * Unix socket there. The constructor finds the server programs, runs initdb, writes the
 * configuration and starts a watcher shell before starting the server with pg_ctl. stop, called by
 * the destructor and by a failing constructor, shuts it all down. The query helpers run psql
 * against the socket. When this process is root, every server program runs as the postgres account
 * through runuser.
 */
#include "support/PgServer.h"

#include "support/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn, so the watcher inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kAccount = "postgres";
constexpr int kPort = 5432; // only names the socket file: no TCP port is opened

// Tries VINTOR_PG_BINDIR if set and non-empty, then the highest numbered version under
// /usr/lib/postgresql that has bin/initdb, then PATH. With 15 and 16 installed, 16's bin directory
// wins, since pairs compare by the number first.
std::string findBinDirectory() {
    if (const char* given = std::getenv("VINTOR_PG_BINDIR"); given && *given)
        return given;
    // Debian keeps the server programs of each major version in a directory of its own.
    std::vector<std::pair<int, std::string>> versions;
    std::error_code ec;
    // With an error code a missing /usr/lib/postgresql yields no entries rather than an exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit) &&
            fs::exists(entry.path() / "bin" / "initdb"))
            versions.emplace_back(std::stoi(name), (entry.path() / "bin").string());
    }
    if (!versions.empty())
        return std::max_element(versions.begin(), versions.end())->second;
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        size_t start = 0;
        // Splits PATH on ':'; "/a::/b" gives "/a", "" and "/b", and the empty entry is skipped.
        // When no ':' remains, end becomes the size and start passes it, ending the loop.
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            const fs::path directory = list.substr(start, end - start);
            if (!directory.empty() && fs::exists(directory / "initdb") &&
                fs::exists(directory / "pg_ctl"))
                return directory.string();
            start = end + 1;
        }
    }
    throw std::runtime_error("PostgreSQL server programs (initdb, pg_ctl) not found: "
                             "run scripts/setup.sh or set VINTOR_PG_BINDIR");
}

// Doubles each double quote: my"db becomes "my""db".
std::string quoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// Doubles each single quote: it's becomes 'it''s'.
std::string quoteLiteral(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + '\'';
}

void appendToFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text;
    // Also catches a file that could not be opened, since the stream is then already failed.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::trunc | std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

PgServer::PgServer(bool durable) : binDirectory_(findBinDirectory()) {
    std::string pattern = (fs::temp_directory_path() / "vintor-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    socketDirectory_ = directory_ + "/server";
    dataDirectory_ = socketDirectory_ + "/data";
    try {
        // The server's account must reach its directory; the data directory stays its own.
        fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        fs::create_directory(socketDirectory_);
        asPostgresAccount_ = geteuid() == 0;
        if (asPostgresAccount_) {
            const passwd* account = getpwnam(kAccount);
            if (!account)
                throw std::runtime_error("the account \"postgres\" is missing: install the "
                                         "PostgreSQL server package (scripts/setup.sh)");
            // Gives the postgres account the directory where initdb creates the data and the
            // server creates its socket.
            if (chown(socketDirectory_.c_str(), account->pw_uid, account->pw_gid) != 0)
                throw std::runtime_error("cannot hand " + socketDirectory_ + " to postgres");
        }

        // Runs a server program, through runuser when root, and throws with both of its outputs on
        // a non-zero exit.
        const auto serverProgram = [&](const std::string& name,
                                       const std::vector<std::string>& arguments) {
            std::vector<std::string> words;
            std::string program = binDirectory_ + "/" + name;
            if (asPostgresAccount_) {
                words = {"-u", kAccount, "--", program};
                program = "/usr/sbin/runuser";
                if (!fs::exists(program))
                    program = "/sbin/runuser";
            }
            words.insert(words.end(), arguments.begin(), arguments.end());
            const ProcessResult result = runProcess(program, words);
            if (result.exitCode != 0)
                throw std::runtime_error(name + " failed:\n" + result.out + result.err);
        };

        // Only kSuperuser is trusted without a password; --no-sync skips initdb's disk flushes.
        serverProgram("initdb", {"-D", dataDirectory_, "-U", kSuperuser, "-A", "trust", "-E",
                                 "UTF8", "--locale=C", "--no-sync", "--no-instructions"});
        // A server that is not durable turns off fsync, synchronous_commit and full_page_writes,
        // trading crash safety for speed.
        const std::string flush = durable ? "on" : "off";
        // An empty listen_addresses opens no TCP socket, so the server is reached only through the
        // socket directory.
        appendToFile(dataDirectory_ + "/postgresql.conf",
                     "\nlisten_addresses = ''\n"
                     "unix_socket_directories = '" +
                         socketDirectory_ + "'\nport = " + std::to_string(kPort) +
                         "\nlc_messages = 'C'\nmax_connections = 40\nshared_buffers = 16MB\n"
                         "fsync = " +
                         flush + "\nsynchronous_commit = " + flush +
                         "\nfull_page_writes = " + flush + "\n");
        // The superuser connects without a password; any other role must authenticate with
        // scram-sha-256.
        writeFile(dataDirectory_ + "/pg_hba.conf", std::string("local all ") + kSuperuser +
                                                       " trust\n"
                                                       "local all all scram-sha-256\n");

        // The watcher waits on a pipe that only this process holds open; when the pipe
        // closes without the word "stopped", this process has died and the watcher stops the
        // server and removes its directory.
        int fds[2];
        // O_CLOEXEC keeps the write end out of every child, so that it closes when this process
        // dies. adddup2 gives the watcher a copy of the read end without the flag.
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        // $1 is pg_ctl, $2 the data directory, $3 the whole temporary directory, $4 the root flag;
        // the "sh" word becomes $0.
        const std::string script =
            "read line; if [ \"$line\" != stopped ]; then "
            "if [ \"$4\" = 1 ]; then runuser -u postgres -- \"$1\" -D \"$2\" -m immediate stop; "
            "else \"$1\" -D \"$2\" -m immediate stop; fi; rm -rf \"$3\"; fi";
        std::vector<std::string> words = {"/bin/sh",
                                          "-c",
                                          script,
                                          "sh",
                                          binDirectory_ + "/pg_ctl",
                                          dataDirectory_,
                                          directory_,
                                          asPostgresAccount_ ? "1" : "0"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&watcher_, "/bin/sh", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Only the watcher holds the read end now.
        close(fds[0]);
        if (rc != 0) {
            close(fds[1]);
            // Marks that there is no watcher, so stop in the catch block does not wait for one.
            watcher_ = -1;
            throw std::runtime_error("cannot start the watcher of the test server");
        }
        watcherPipe_ = fds[1];

        // -w makes pg_ctl return only once the server accepts connections.
        serverProgram("pg_ctl", {"-D", dataDirectory_, "-l", socketDirectory_ + "/server.log", "-w",
                                 "-s", "start"});
    } catch (...) {
        // Tears down whatever was set up before the failure, then rethrows.
        stop();
        throw;
    }
}

PgServer::~PgServer() {
    stop();
}

// Stops the server, then tells the watcher it is done, waits for it and removes the directory. A
// second call finds no pid file, pipe or watcher and only retries the removal.
void PgServer::stop() {
    // postmaster.pid exists only while the server runs, so a server that never started is left
    // alone.
    if (fs::exists(dataDirectory_ + "/postmaster.pid")) {
        std::vector<std::string> words;
        std::string program = binDirectory_ + "/pg_ctl";
        if (asPostgresAccount_) {
            words = {"-u", kAccount, "--", program};
            program = fs::exists("/usr/sbin/runuser") ? "/usr/sbin/runuser" : "/sbin/runuser";
        }
        for (const char* word : {"-D", dataDirectory_.c_str(), "-m", "immediate", "-s", "stop"})
            words.emplace_back(word);
        runProcess(program, words);
    }
    if (watcherPipe_ >= 0) {
        const char stopped[] = "stopped\n";
        // Excludes the terminating NUL; the script's read takes the line up to the newline.
        [[maybe_unused]] const ssize_t written = write(watcherPipe_, stopped, sizeof stopped - 1);
        close(watcherPipe_);
        watcherPipe_ = -1;
    }
    if (watcher_ > 0) {
        // Reaps the watcher, which exits without acting after reading "stopped".
        waitProcess(watcher_);
        watcher_ = -1;
    }
    std::error_code ec;
    fs::remove_all(directory_, ec);
}

std::string PgServer::uri(const std::string& user, const std::string& database) const {
    return "postgresql://" + user + "@/" + database + "?host=" + socketDirectory_;
}

// -X skips psqlrc and -A -t print bare values, so the output can be compared directly. With
// ON_ERROR_STOP=1 a failing statement gives a non-zero exit, which is thrown. The statements
// arrive on standard input.
std::string PgServer::sql(const std::string& database, const std::string& statements) const {
    const ProcessResult result =
        runProcess(binDirectory_ + "/psql",
                   {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", socketDirectory_, "-p",
                    std::to_string(kPort), "-U", kSuperuser, "-d", database},
                   statements);
    if (result.exitCode != 0)
        throw std::runtime_error("psql failed: " + result.err);
    return result.out;
}

// Returns the outcome instead of throwing, so tests can inspect a failure; "&port=" is appended
// because uri already has a query.
PgServer::Outcome PgServer::runFile(const std::string& user, const std::string& database,
                                    const std::string& file) const {
    const ProcessResult result = runProcess(
        binDirectory_ + "/psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-f", file, "-d",
                                  uri(user, database) + "&port=" + std::to_string(kPort)});
    return {result.exitCode, result.out, result.err};
}

void PgServer::createRole(const std::string& role, const std::string& password) const {
    sql("postgres",
        "CREATE ROLE " + quoteIdentifier(role) + " LOGIN PASSWORD " + quoteLiteral(password) + ";");
}

void PgServer::createDatabase(const std::string& database, const std::string& owner) const {
    // template0 gives a database with nothing copied from template1.
    sql("postgres", "CREATE DATABASE " + quoteIdentifier(database) + " OWNER " +
                        quoteIdentifier(owner) + " TEMPLATE template0;");
}

// Writes a password file of "host:port:database:user:password" with every host, port and database
// matched by "*". Colons and backslashes are escaped, so role "a:b" with password "p\q" gives
// "*:*:*:a\:b:p\\q". The trailing ':' becomes the newline.
std::string PgServer::passwordFile(const std::string& role, const std::string& password) const {
    std::string line = "*:*:*:";
    for (const std::string& field : {role, password}) {
        for (const char c : field) {
            if (c == ':' || c == '\\')
                line += '\\';
            line += c;
        }
        line += ':';
    }
    line.back() = '\n';
    // Shared by every server in the process, so each file gets a new name.
    static int counter = 0;
    const std::string file = directory_ + "/pgpass-" + std::to_string(++counter);
    writeFile(file, line);
    // libpq ignores a password file that others can read.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    return file;
}
