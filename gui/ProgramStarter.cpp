/*
 * Starts programs detached through QProcess, unless a test installed a substitute. instance()
 * returns the installed starter when there is one.
 */
#include "gui/ProgramStarter.h"

#include <QProcess>

namespace {

class RealProgramStarter final : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override {
        return QProcess::startDetached(program, arguments, workingDirectory);
    }
};

ProgramStarter* installedStarter = nullptr;

} // namespace

ProgramStarter& ProgramStarter::instance() {
    static RealProgramStarter real;
    return installedStarter ? *installedStarter : real;
}

// Only the pointer is kept; it must outlive its installation.
void ProgramStarter::install(ProgramStarter* starter) {
    installedStarter = starter;
}
