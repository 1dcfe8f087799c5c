/*
 * Creates the station's windows into their globals and destroys them again in reverse order.
 */
#include "station/StationWindows.h"

#include "gui/Dialogs.h"
#include "station/Unit1.h"
#include "station/Unit2.h"
#include "station/Unit3.h"
#include "station/Unit4.h"
#include "station/Unit5.h"

void createStationWindows(const QStringList& arguments) {
    Dialogs::setTitle(QString::fromUtf8(kApplicationTitle));
    MainForm = new TMainForm(arguments);
    TrenForm = new TTrenForm;
    Form3 = new TForm3;
    PasswordDlg = new TPasswordDlg;
    BootForm = new TBootForm;
}

namespace {

// Clearing the pointer leaves no dangling global, so a second destroyStationWindows only deletes
// null pointers.
template <typename Window> void destroy(Window*& window) {
    delete window;
    window = nullptr;
}

} // namespace

void destroyStationWindows() {
    destroy(BootForm);
    destroy(PasswordDlg);
    destroy(Form3);
    destroy(TrenForm);
    destroy(MainForm);
}
