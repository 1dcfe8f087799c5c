#include "gui/Localization.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Liberation Sans has Arial's metrics, so texts take the room the layouts give them.
void substituteFonts() {
    const QStringList substitutes = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    QFont::insertSubstitutions(QStringLiteral("Arial Cyr"), substitutes);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

// Texts of Qt that its Russian catalogue lacks: the file dialog takes the kinds of its entries
// from a context the catalogue does not have.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct {
            const char* source;
            const char* russian;
        } texts[] = {
            {"Folder", "Папка"}, {"Drive", "Диск"}, {"Shortcut", "Ярлык"}, {"Alias", "Псевдоним"}};
        for (const auto& text : texts) {
            if (qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.russian);
        }
        return {};
    }
};

// Qt's own catalogue from Qt's translations, or from "translations" beside the program. It is
// asked before the texts above, so that a catalogue that has them wins.
bool installQtCatalogue(QApplication& application) {
    QCoreApplication::installTranslator(new MissingQtTexts(&application));
    auto* translator = new QTranslator(&application);
    const QStringList places = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
    };
    for (const QString& place : places) {
        if (translator->load(QStringLiteral("qtbase_ru"), place))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

} // namespace

bool setUpFontsAndLanguage(QApplication& application) {
    substituteFonts();
    // Dates, numbers and file kinds that Qt formats itself follow Russian conventions.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    return installQtCatalogue(application);
}
