/*
 * Installs itself as the program starter while it lives and records every detached start, always
 * reporting success without starting anything.
 */
#include "support/FakeProgramStarter.h"

FakeProgramStarter::FakeProgramStarter() {
    ProgramStarter::install(this);
}

FakeProgramStarter::~FakeProgramStarter() {
    ProgramStarter::install(nullptr);
}

bool FakeProgramStarter::startDetached(const QString& program, const QStringList& arguments,
                                       const QString& workingDirectory) {
    starts_.append({program, arguments, workingDirectory});
    return true;
}
