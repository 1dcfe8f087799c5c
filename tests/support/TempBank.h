// A temporary question bank for tests: null.bmp, theme directories, question and count files.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

// Names and lines are given as Unicode and written as the bank stores them: file and directory
// names in the operating system's form, file contents in Windows-1251 with CR LF after every
// line. The directory and everything in it is removed with the object.
class TempBank {
public:
    TempBank(); // the question directory, with null.bmp in it
    TempBank(const TempBank&) = delete;
    TempBank& operator=(const TempBank&) = delete;

    QString path() const { return dir_.path(); } // the question directory, no final separator
    std::string qpath() const;                   // as QPath: Windows-1251, final separator

    void addTheme(const QString& theme); // an empty theme directory
    // Writes <number>.tmq of a theme (the theme directory is created when missing).
    void addQuestion(const QString& theme, int number, const QStringList& lines);
    // Any file below the question directory, lines as above (count files: addFile("T/3.num")).
    void addFile(const QString& relativePath, const QStringList& lines = {});

    // The lines of a plain question file: the form marker, the order flag, the answer, then
    // the reference, the text and each variant as blocks separated by empty lines.
    static QStringList question(const QString& text, const QStringList& variants,
                                const QString& answer, bool ordered = false,
                                const QString& reference = QStringLiteral("Инструкция, п. 1"));

private:
    QTemporaryDir dir_;
};
