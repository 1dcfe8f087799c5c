#include "StationWindows.h"

#include "Dialogs.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

void CreateStationWindows(const QStringList& arguments) {
    Dialogs::setTitle(QString::fromUtf8(kApplicationTitle));
    MainForm = new TMainForm(arguments);
    TrenForm = new TTrenForm;
    Form3 = new TForm3;
    PasswordDlg = new TPasswordDlg;
    BootForm = new TBootForm;
}

namespace {

template <typename Window> void destroy(Window*& window) {
    delete window;
    window = nullptr;
}

} // namespace

void DestroyStationWindows() {
    destroy(BootForm);
    destroy(PasswordDlg);
    destroy(Form3);
    destroy(TrenForm);
    destroy(MainForm);
}
