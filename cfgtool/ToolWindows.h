// Creation and destruction of the configuration tool's three windows, used by main() and tests.
#pragma once

#include <QStringList>

// Creates the settings window (its start-up runs now), then the printout progress window and
// the scrambling progress window, hidden, and sets their globals. arguments: the command line
// without the program name.
void CreateToolWindows(const QStringList& arguments);
// Destroys them in the reverse order, the settings window last, and clears the globals.
void DestroyToolWindows();
