// A PostgreSQL server of a test's own: a new cluster in a temporary directory, reached only
// through a Unix socket in that directory, stopped and removed with the object.
#pragma once

#include <string>
#include <sys/types.h>

// The server programs come from VINTOR_PG_BINDIR, else from the newest
// /usr/lib/postgresql/N/bin (Debian), else from PATH. Run as root, the cluster belongs to the
// "postgres" account (initdb refuses root) and its programs run through runuser. No TCP port
// is opened. Should the test process die first, a watcher process stops the server and
// removes the directory.
class PgServer {
public:
    // The superuser, who connects without a password; every other role needs its password.
    static constexpr const char* kSuperuser = "vintor_admin";

    // durable: write-ahead log flushed to disk as a real server does (for measurements);
    // otherwise the server skips flushing, which tests do not need. Throws std::runtime_error
    // with the programs' own output when the server cannot be made or started.
    explicit PgServer(bool durable = false);
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // The directory of the server's socket.
    const std::string& socketDirectory() const { return socketDirectory_; }
    // A connection URI for a role and a database on this server, without a password.
    std::string uri(const std::string& user, const std::string& database) const;

    // Runs SQL statements through psql as the superuser on a database and gives the rows they
    // return, one line a row, columns separated by "|". Throws std::runtime_error with
    // psql's error text when a statement fails.
    std::string sql(const std::string& database, const std::string& statements) const;
    // Runs an SQL file through psql as the given role (its password taken from PGPASSWORD or
    // the password file, like any client); the exit code and outputs.
    struct Outcome {
        int exitCode = -1;
        std::string out;
        std::string err;
    };
    Outcome runFile(const std::string& user, const std::string& database,
                    const std::string& file) const;

    // A role that logs in with a password, and a database that it owns.
    void createRole(const std::string& role, const std::string& password) const;
    void createDatabase(const std::string& database, const std::string& owner) const;

    // Writes a libpq password file in the server's directory, with one line for the role on
    // this server, and gives its path.
    std::string passwordFile(const std::string& role, const std::string& password) const;

private:
    void stop();

    std::string binDirectory_;
    std::string directory_;       // everything of the server; removed at the end
    std::string socketDirectory_; // owned by the server's account
    std::string dataDirectory_;
    bool asPostgresAccount_ = false;
    int watcherPipe_ = -1;
    pid_t watcher_ = -1;
};
