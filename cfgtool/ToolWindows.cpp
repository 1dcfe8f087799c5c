/*
 * The settings window is created first; destruction runs in the reverse order, deleting each
 * window and nulling its global so that no global points at a deleted window.
 */
#include "cfgtool/ToolWindows.h"

#include "cfgtool/Unit1.h"
#include "cfgtool/Unit2.h"
#include "cfgtool/Unit4.h"

void CreateToolWindows(const QStringList& arguments) {
    Form1 = new TForm1(arguments);
    ProgressForm = new TProgressForm;
    CodeProgressForm = new TCodeProgressForm;
}

namespace {

template <typename Window> void destroy(Window*& window) {
    delete window;
    window = nullptr;
}

} // namespace

void DestroyToolWindows() {
    destroy(CodeProgressForm);
    destroy(ProgressForm);
    destroy(Form1);
}
