/*
 * Builds a question bank inside a QTemporaryDir. Lines of text become Windows-1251 bytes with CR
 * LF endings and are written to files whose parent directories are created on demand. The
 * constructor places null.bmp, addQuestion names files <number>.tmq inside a theme directory, and
 * question lays out the lines of a plain question file.
 */
#include "support/TempBank.h"

#include "gui/TextConvert.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure as well, so a partly written file always raises an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray toCp1251Lines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        const std::string text = toCp1251(line);
        bytes.append(text.data(), static_cast<qsizetype>(text.size()));
        bytes.append("\r\n");
    }
    return bytes;
}

} // namespace

TempBank::TempBank() {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary directory");
    // Any bytes will do: the station only tests that the file exists.
    writeFile(dir_.filePath("null.bmp"), QByteArray("BM", 2));
}

std::string TempBank::qpath() const {
    std::string qpath;
    if (!toCp1251Path(path(), qpath))
        throw std::runtime_error("temporary directory name has no Windows-1251 form");
    return qpath + kPathSeparator;
}

void TempBank::addTheme(const QString& theme) {
    QDir(path()).mkpath(theme);
}

void TempBank::addQuestion(const QString& theme, int number, const QStringList& lines) {
    addFile(theme + '/' + QString::number(number) + ".tmq", lines);
}

void TempBank::addFile(const QString& relativePath, const QStringList& lines) {
    writeFile(dir_.filePath(relativePath), toCp1251Lines(lines));
}

QStringList TempBank::question(const QString& text, const QStringList& variants,
                               const QString& answer, bool ordered, const QString& reference) {
    // The second line is empty unless ordered is set. For example, question("Q", {"A", "B"}, "1")
    // gives Текст, "", 1, the reference, "", Q, "", A, "", B.
    QStringList lines{QStringLiteral("Текст"),
                      ordered ? QStringLiteral("Порядок") : QString(),
                      answer,
                      reference,
                      QString(),
                      text};
    for (const QString& variant : variants)
        lines << QString() << variant;
    return lines;
}
