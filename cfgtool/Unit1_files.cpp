// The question directory and database file dialogs, and the table lists of the database.
#include "base/Win1251.h"
#include "cfgtool/DropDownCombo.h"
#include "cfgtool/Unit1.h"
#include "db/Database.h"
#include "gui/Dialogs.h"
#include "gui/TextConvert.h"
#include "platform/DataSources.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

const char* const kTablesDataSource = "mashcfg";

const QString kAccessFilter = QStringLiteral("Access database (*.mdb)");
const QString kSqliteFilter = QStringLiteral("База данных SQLite (*.sqlite *.sqlite3 *.db)");

// The text up to and including its last path separator;
// the current directory for a text without one, as for a file name alone.
QString directoryPart(const QString& path) {
    const QString normal = QDir::fromNativeSeparators(path);
    const int separator = normal.lastIndexOf(QLatin1Char('/'));
    if (separator < 0)
        return QDir::toNativeSeparators(QDir::currentPath());
    return QDir::toNativeSeparators(normal.left(separator + 1));
}

// Access files come first unless the field names an SQLite file, so that the current kind
// of database is what the dialog lists at once.
QString databaseFilters(const QString& currentFile) {
    const QString suffix = QFileInfo(currentFile).suffix().toLower();
    const bool sqlite = suffix == QLatin1String("sqlite") || suffix == QLatin1String("sqlite3") ||
                        suffix == QLatin1String("db");
    return sqlite ? kSqliteFilter + QStringLiteral(";;") + kAccessFilter
                  : kAccessFilter + QStringLiteral(";;") + kSqliteFilter;
}

// Removes the temporary data source however the table list ends.
class TemporaryDataSource {
public:
    explicit TemporaryDataSource(const std::string& databaseFile) {
        ConfigDataSource(
            DataSourceRequest::Add, kAccessDriver,
            DataSourceAttributes({std::string("DSN=") + kTablesDataSource,
                                  "Description=" + win1251::fromUtf8("Временная база данных"),
                                  "DBQ=" + databaseFile}));
    }
    ~TemporaryDataSource() {
        ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                         DataSourceAttributes({std::string("DSN=") + kTablesDataSource}));
    }
    TemporaryDataSource(const TemporaryDataSource&) = delete;
    TemporaryDataSource& operator=(const TemporaryDataSource&) = delete;
};

} // namespace

void TForm1::BitBtn1Click() {
    const QString chosen = Dialogs::instance().openFile(
        this, QString(), directoryPart(Edit1->text()), QStringLiteral("null.bmp"),
        QStringLiteral("Файл null.bmp (null.bmp)"));
    if (chosen.isEmpty())
        return;
    const QString directory =
        QDir::toNativeSeparators(QFileInfo(chosen).absolutePath() + QLatin1Char('/'));
    std::string bytes;
    if (settingText(QStringLiteral("Каталог с вопросами"), directory, bytes))
        Edit1->setText(directory);
}

void TForm1::BitBtn2Click() {
    const QString chosen = Dialogs::instance().openFile(
        this, QStringLiteral("Укажите файл с базой данных"), directoryPart(Edit2->text()),
        Edit2->text(), databaseFilters(Edit2->text()));
    if (chosen.isEmpty())
        return;
    const QString file = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    std::string bytes;
    if (settingText(QStringLiteral("База данных"), file, bytes))
        Edit2->setText(file);
}

void TForm1::TablesSelDrop(DropDownCombo* target) {
    const TemporaryDataSource source(toCp1251(Edit2->text()));
    try {
        const QStringList tables = UserTables(QString::fromLatin1(kTablesDataSource));
        target->replaceItems(tables);
    } catch (const DbError& error) {
        showError(QStringLiteral("Не могу получить список таблиц: ") + error.message());
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
}
