/*
 * Routes every box and file dialog of the program through Dialogs::instance(), which returns the
 * RealDialogs below unless install() put a substitute in place. RealDialogs builds Qt message
 * boxes and file dialogs with Russian button and field labels and the caption from title(). Both
 * file dialogs share prepareFileDialog for size, columns, directory, filter and proposed name, and
 * chosenFile for running them. The title and the installed substitute are file-level state that
 * the static methods read and write.
 */
#include "gui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

namespace {

// Empty until setTitle is called; title() then falls back to the application name.
QString applicationTitle;

// Error becomes Qt's Critical icon; Information and any other value become Information.
QMessageBox::Icon toQtIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

// The size and date columns of Qt's own file dialog in the default locale: Qt writes them in
// the system's, whose month names may be English.
class LocalizedFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Changes only the display text, and only when the source is a QFileSystemModel. Other roles
    // and columns, and the size of a directory, pass through unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source), 2,
                                               QLocale::DataSizeTraditionalFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    // Column positions in QFileSystemModel: name 0, size 1, type 2, date 3.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// The proxy is parented to the dialog, so it is deleted with it. Empty filter or file name leaves
// Qt's defaults in place.
void prepareFileDialog(QFileDialog& dialog, const QString& directory, const QString& fileName,
                       const QString& filter) {
    dialog.setProxyModel(new LocalizedFileColumns(&dialog));
    // Room for long theme names: most of the screen, as far as the dialog's own size allows.
    if (const QScreen* screen = dialog.screen()) {
        const QSize area = screen->availableGeometry().size();
        // For example, an available area of 1920×1040 gives at least 1152×624, or the dialog's own
        // hint where that is larger, and never more than the area itself.
        dialog.resize(dialog.sizeHint().expandedTo(area * 0.6).boundedTo(area));
    }
    // Every column of the detailed list as wide as its texts in this locale; a list wider than
    // the dialog scrolls sideways rather than cutting names.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.setDirectory(directory);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
}

// Runs the dialog modally. Returns an empty path on cancel or an empty selection, otherwise the
// first selected path.
QString chosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

class RealDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, Icon icon) override {
        // The caption is Dialogs::title(), so setTitle affects every box opened afterwards.
        QMessageBox box(toQtIcon(icon), Dialogs::title(), text, QMessageBox::Ok, parent);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.exec();
    }

    Answer confirm(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, Dialogs::title(), text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
        // Yes is the default button, so Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
        // Any result other than Yes or No, such as closing the box, is treated as Cancel.
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }

    QString openFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& fileName, const QString& filter) override {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile); // the file and its path must exist
        prepareFileDialog(dialog, directory, fileName, filter);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Открыть"));
        return chosenFile(dialog);
    }

    QString saveFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& fileName, const QString& filter) override {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        prepareFileDialog(dialog, directory, fileName, filter);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
        return chosenFile(dialog);
    }

    // The warning only informs. The print dialog is shown in either case, so printing to a file
    // stays possible.
    bool print(QWidget* parent, QPrinter& printer) override {
        if (QPrinterInfo::availablePrinters().isEmpty())
            message(parent,
                    QStringLiteral("Не установлен ни один принтер. Документ можно напечатать "
                                   "только в файл."),
                    Icon::Warning);
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

// nullptr means the real dialogs are in use.
Dialogs* installedDialogs = nullptr;

} // namespace

// The real dialogs are built on the first call and live until exit. An installed object is only
// pointed to, never owned.
Dialogs& Dialogs::instance() {
    static RealDialogs real;
    return installedDialogs ? *installedDialogs : real;
}

// Only the pointer is stored. The object must stay alive for as long as it is installed.
void Dialogs::install(Dialogs* dialogs) {
    installedDialogs = dialogs;
}

void Dialogs::setTitle(const QString& title) {
    applicationTitle = title;
}

// Falls back to QApplication::applicationName() while no title, or an empty one, has been set.
QString Dialogs::title() {
    return applicationTitle.isEmpty() ? QApplication::applicationName() : applicationTitle;
}
