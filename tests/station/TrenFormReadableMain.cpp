// The test window's readability on one screen size, as the station sets itself up at start.
#include "TrenFormTestHarness.h"
#include "gui/Localization.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpFontsAndLanguage(app);
    return runTrenFormReadableTests(argc, argv) == 0 ? 0 : 1;
}
