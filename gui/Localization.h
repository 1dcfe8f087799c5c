// The fonts and the language of both programs' windows, set up once at start.
#pragma once

class QApplication;

// Maps the fonts the windows are drawn for ("Arial", "Arial Cyr") to an installed
// metric-compatible font where they are missing, makes Russian the default locale and installs
// Qt's Russian catalogue so that standard dialogs and buttons speak Russian. Returns whether
// the catalogue was found.
bool setUpFontsAndLanguage(QApplication& application);
