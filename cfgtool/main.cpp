// CfgVintor, the configuration tool: creates its windows and runs until the settings window
// closes.
#include "cfgtool/ToolWindows.h"
#include "cfgtool/Unit1.h"
#include "gui/Localization.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    setUpFontsAndLanguage(application);

    CreateToolWindows(application.arguments().mid(1));
    Form1->show();
    const int result = application.exec();
    DestroyToolWindows();
    return result;
}
