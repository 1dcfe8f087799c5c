// Several stations recording ticket results into one database at once, each a process of the
// result writer program (ResultWriter.cpp).
#pragma once

#include <string>

struct WritersOutcome {
    int failedAppends = 0; // failed opens and appends, as the writers counted them
    int badExits = 0;      // writers that did not finish their work (crash, bad start)
    double seconds = 0;    // from the common start to the end of the last writer
    std::string firstError;
};

// Starts `writers` writer processes against the database named by dbAlias, lets them all
// begin at the same moment, and waits for every one of them. Each records `tickets` tickets of
// `rows` rows into `table`. Throws std::runtime_error when the writers cannot be started.
WritersOutcome runResultWriters(const std::string& writerProgram, const std::string& dbAlias,
                                const std::string& table, int writers, int tickets, int rows);
