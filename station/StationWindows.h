// Creation and destruction of the station's five windows, used by main() and by tests.
#pragma once

#include <QStringList>

// Sets the application's title, then creates the main window, the test window, the ticket dialog,
// the password dialog and the shutdown dialog, in this order, and sets their globals. arguments:
// the command line without the program name.
void createStationWindows(const QStringList& arguments);
// Destroys them in the reverse order, the main window last, and clears the globals.
void destroyStationWindows();
