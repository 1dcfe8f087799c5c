/*
 * Hands a local path to the desktop as a file URL through QDesktopServices, which picks the
 * associated application.
 */
#include "gui/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopDocumentOpener final : public DocumentOpener {
public:
    bool open(const QString& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

} // namespace

DocumentOpener& DocumentOpener::system() {
    static DesktopDocumentOpener opener;
    return opener;
}
