#include "gui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

QString applicationTitle;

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

void prepareFileDialog(QFileDialog& dialog, const QString& directory, const QString& fileName,
                       const QString& filter) {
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

QString chosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

class RealDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, Icon icon) override {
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
        box.setDefaultButton(QMessageBox::Yes);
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

Dialogs* installedDialogs = nullptr;

} // namespace

Dialogs& Dialogs::instance() {
    static RealDialogs real;
    return installedDialogs ? *installedDialogs : real;
}

void Dialogs::install(Dialogs* dialogs) {
    installedDialogs = dialogs;
}

void Dialogs::setTitle(const QString& title) {
    applicationTitle = title;
}

QString Dialogs::title() {
    return applicationTitle.isEmpty() ? QApplication::applicationName() : applicationTitle;
}
