// The table lists of "Таблица с машинистами" and "Таблица с результатами", filled from the
// database that the database field shows, through the temporary data source "mashcfg".
#include "ToolHarness.h"

#include "cfgtool/Unit1.h"
#include "platform/DataSources.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

const char* const kDataSource = "mashcfg";

QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// An SQLite database with two user tables; AUTOINCREMENT adds SQLite's own sqlite_sequence.
bool makeDatabase(const QString& path) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-tables");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const char* sql :
             {"CREATE TABLE \"Работники цеха эксплуатации\" (id INTEGER PRIMARY KEY "
              "AUTOINCREMENT, \"ФИО\" TEXT)",
              "CREATE TABLE \"Результаты тестирования за очень длинный отчётный период\" "
              "(\"Табельный номер\" INTEGER)",
              "INSERT INTO \"Работники цеха эксплуатации\" (\"ФИО\") VALUES ('Иванов')"})
            ok = ok && query.exec(QString::fromUtf8(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase("make-tables");
    return ok;
}

// Drops the list down with the keys, as a user would, and closes it again.
void dropDown(QComboBox* combo) {
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo->view()->isVisible());
    combo->hidePopup();
    QTRY_VERIFY(!combo->view()->isVisible());
}

} // namespace

class TableListsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ToolHarness> tool;
    QTemporaryDir place;
    QString database;

    QComboBox* table(const char* name) { return tool->control<QComboBox>(name); }
    QLineEdit* databaseField() { return tool->control<QLineEdit>("Edit2"); }

private slots:
    void initTestCase() {
        database = place.filePath("депо.sqlite");
        QVERIFY(makeDatabase(database));
    }
    void init() { tool = std::make_unique<ToolHarness>(); }
    void cleanup() { tool.reset(); }

    // The list holds the user tables of the file the field shows, saved or not; the box
    // keeps its text, nothing counts as edited, and "mashcfg" is gone afterwards.
    void listsUserTablesOfShownFile_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("Edit3") << "Edit3";
        QTest::newRow("Edit4") << "Edit4";
    }
    void listsUserTablesOfShownFile() {
        QFETCH(QString, target);
        tool->start({"Депо"});
        ToolHarness::retype(databaseField(), database);
        Form1->SetModified(false);
        QComboBox* box = table(qPrintable(target));
        const QString text = box->currentText();
        dropDown(box);

        QCOMPARE(entries(box),
                 (QStringList{"Работники цеха эксплуатации",
                              "Результаты тестирования за очень длинный отчётный период"}));
        QCOMPARE(box->currentText(), text);
        QVERIFY(!Form1->Modified);
        QCOMPARE(DataSourceFile(kDataSource), std::nullopt);
        QVERIFY(tool->dialogs().shown().isEmpty());
        // The list is built anew on each drop-down.
        dropDown(box);
        QCOMPARE(box->count(), 2);
    }

    // Choosing a table from the list puts it into the box and counts as an edit.
    void choosingTableCountsAsEdit() {
        tool->start({"Депо"});
        ToolHarness::retype(databaseField(), database);
        Form1->SetModified(false);
        QComboBox* box = table("Edit4");
        const QString chosen = "Результаты тестирования за очень длинный отчётный период";
        ToolHarness::choose(box, chosen);

        QCOMPARE(box->currentText(), chosen);
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Сохранить"));
        ToolHarness::click(tool->control<QWidget>("BitBtn4"));
        QCOMPARE(ToolHarness::stored("Депо").ResTable, cp(chosen));
    }

    // An empty field or a missing file: the message, the previous entries kept, and the
    // data source removed all the same.
    void failureShowsMessageAndRemovesDataSource_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("empty field") << "";
        QTest::newRow("missing file") << "/nonexistent/депо.sqlite";
    }
    void failureShowsMessageAndRemovesDataSource() {
        QFETCH(QString, file);
        tool->start({"Депо"});
        ToolHarness::retype(databaseField(), database);
        QComboBox* box = table("Edit3");
        dropDown(box);
        QCOMPARE(box->count(), 2);
        ToolHarness::retype(databaseField(), file);
        tool->dialogs().expectMessage();
        dropDown(box);

        const QStringList messages = tool->dialogs().messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("Не могу получить список таблиц: "),
                 qPrintable(messages.first()));
        QVERIFY(messages.first().size() > QString("Не могу получить список таблиц: ").size());
        QCOMPARE(box->count(), 2);
        QCOMPARE(DataSourceFile(kDataSource), std::nullopt);
        QVERIFY(!QFile::exists(file) || file.isEmpty());
    }
};

QTEST_MAIN(TableListsTest)
#include "TableListsTest.moc"
