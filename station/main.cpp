// Vintor, the exam station: creates its windows and runs until the main window closes.
#include "gui/Localization.h"
#include "station/StationWindows.h"
#include "station/Unit2.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vintor"));
    setUpFontsAndLanguage(application);

    createStationWindows(application.arguments().mid(1));
    int result = 0;
    if (!MainForm->endRequested()) {
        MainForm->show();
        result = application.exec();
    }
    destroyStationWindows();
    return result;
}
