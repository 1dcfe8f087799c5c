#include "gui/Localization.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Liberation Sans has Arial's metrics, so texts take the room the layouts give them.
void substituteFonts() {
    const QStringList substitutes = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    QFont::insertSubstitutions(QStringLiteral("Arial Cyr"), substitutes);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

// Qt's own catalogue from Qt's translations, or from "translations" beside the program.
bool installQtCatalogue(QApplication& application) {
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
    return installQtCatalogue(application);
}
