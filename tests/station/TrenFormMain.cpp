// The test window's tests in one program: training, question table, ticket, recording, keys.
#include "TrenFormTestHarness.h"
#include "gui/Localization.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpFontsAndLanguage(app); // as the station sets itself up at start
    int failures = 0;
    failures += runTrenFormTrainingTests(argc, argv);
    failures += runTrenFormTableTests(argc, argv);
    failures += runTrenFormTicketTests(argc, argv);
    failures += runTrenFormRecordTests(argc, argv);
    failures += runTrenFormVirtualKeysTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
