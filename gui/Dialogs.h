// Message boxes, questions and file dialogs behind one interface, so tests can answer them.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

class Dialogs {
public:
    enum class Icon { Information, Warning, Error };
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    virtual void message(QWidget* parent, const QString& text, Icon icon) = 0;
    // A confirmation box with Yes, No and Cancel.
    virtual Answer confirm(QWidget* parent, const QString& text) = 0;
    // The chosen file's path, empty when cancelled. The filter is in Qt's form, such as
    // "null.bmp (null.bmp)"; the file name is proposed in the dialog.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& directory,
                             const QString& fileName, const QString& filter) = 0;
    // An existing file is chosen without a question before it is replaced.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& directory,
                             const QString& fileName, const QString& filter) = 0;
    // The print dialog for printer; true when the user chose to print. Warns first when no
    // printer is installed.
    virtual bool print(QWidget* parent, QPrinter& printer) = 0;

    // The dialogs in use: the real ones unless a test installed its own.
    static Dialogs& instance();
    static void install(Dialogs* dialogs); // nullptr restores the real ones

    // The application's title, the caption of every box. Kept here rather than as Qt's
    // display name, which the platforms append to every window's caption.
    static void setTitle(const QString& title);
    static QString title();
};
