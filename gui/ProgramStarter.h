// Starting a program in a process of its own, behind one interface so tests can record it.
#pragma once

#include <QString>
#include <QStringList>

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;

    // Starts program with these arguments (each passed whole, never through a shell) in
    // workingDirectory, without waiting for it. Returns whether it started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory) = 0;

    // The starter in use: the real one unless a test installed its own.
    static ProgramStarter& instance();
    static void install(ProgramStarter* starter); // nullptr restores the real one
};
