// Recording a ticket's result into a real SQLite results table behind the data source "mash".
#include "TrenFormTestHarness.h"

#include "core/Bank.h"
#include "core/ConfigUnit.h"
#include "platform/DataSources.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Name of the Qt SQL connection this test uses to create and read the results table.
// createDatabase adds it, storedRows and rowCount reuse it, and cleanup removes it after each
// test.
const QString kConnection = QStringLiteral("results-check");
// Column list of the results table. %1 sits right after the type of "Вопрос", so a constraint can
// be put on that one column: rowsBeforeAFailureStay adds a CHECK, and every other test fills it
// with an empty string.
const QString kColumns = QStringLiteral(
    "\"Таб N\" INTEGER, \"Дата\" DATE, \"Билет\" INTEGER, \"Сдал\" BOOLEAN, \"Тип\" INTEGER, "
    "\"Вопрос\" TEXT%1, \"Примечание\" TEXT");

// Answers the questions in order (typed[i] for question i + 1), then lets the time run out
// when asked to; the others stay without an answer.
void play(TrenRun& run, const QStringList& typed, bool timeRunsOut) {
    // The Enter inside answer() gets the answer judged, and the second Enter moves on past the
    // verdict, so typed[i] lands on question i + 1.
    for (const QString& answer : typed) {
        run.answer(answer);
        run.enter();
    }
    if (timeRunsOut) {
        // With a 1 ms interval the timer reads the fake clock almost at once. The advance is
        // AnsTime minutes plus one second: AnsTime 1 gives (1 * 60 + 1) * 1000 = 61000 ms, the
        // first value that ends the run.
        run.find<QTimer>("Timer1")->setInterval(1);
        run.clock().advance(uint32_t(Config.AnsTime * 60 + 1) * 1000);
    }
    // A run ended by the clock finishes through timer events, so this waits until the stacked
    // pages show the result page, index 1.
    QTRY_COMPARE(run.page(), 1);
}

} // namespace

// Each slot runs between init and cleanup, so every test gets its own data source and a fresh
// database file in the same temporary folder.
class TrenFormRecordTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Path of the SQLite file. init sets it and points the data source "mash" at it; cleanup
    // deletes it.
    QString databaseFile_;

    // The results table, with a check on the length of "Вопрос" when asked for.
    void createDatabase(const QString& columns) {
        // The connection is added only here; cleanup's removeDatabase lets the next test add it
        // again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(databaseFile_);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(
                     QStringLiteral("CREATE TABLE \"Результаты тестирования\" (%1)").arg(columns)),
                 qPrintable(query.lastError().text()));
    }

    // Every row as "Таб N|Дата|Билет|Сдал|Тип|Вопрос", "-" for an empty column.
    QStringList storedRows() {
        QSqlQuery query(QSqlDatabase::database(kConnection));
        // Rows come back in rowid order, which is the order the window inserted them.
        query.exec(QStringLiteral("SELECT \"Таб N\", \"Дата\", \"Билет\", \"Сдал\", \"Тип\", "
                                  "\"Вопрос\", \"Примечание\" FROM \"Результаты тестирования\" "
                                  "ORDER BY rowid"));
        QStringList rows;
        while (query.next()) {
            QStringList fields;
            // Each row has seven fields, with "Примечание" after "Вопрос". For example, a passed
            // ticket with a wrong third question gives a row ending in "17|да|1|Тема\3.tmq|-".
            fields << query.value(0).toString() << query.value(1).toDate().toString(Qt::ISODate)
                   << query.value(2).toString() << (query.value(3).toBool() ? "да" : "нет")
                   << query.value(4).toString()
                   << (query.value(5).isNull() ? "-" : query.value(5).toString())
                   << (query.value(6).isNull() ? "-" : query.value(6).toString());
            rows << fields.join('|');
        }
        return rows;
    }

    int rowCount() {
        QSqlQuery query(QSqlDatabase::database(kConnection));
        query.exec(QStringLiteral("SELECT COUNT(*) FROM \"Результаты тестирования\""));
        // Gives -1 when the query yields no row, for instance when the table is missing. A test
        // that expects 0 therefore also proves the table was there and readable.
        return query.next() ? query.value(0).toInt() : -1;
    }

private slots:
    // Registers the data source "mash", the alias the harness puts in Config.DBAlias, with DBQ
    // naming this test's database file. The path goes through CP1251, and the test stops if it
    // cannot be converted or the source cannot be added.
    void init() {
        QVERIFY(folder_.isValid());
        databaseFile_ = folder_.filePath(QStringLiteral("mash.sqlite"));
        std::string file;
        QVERIFY(toCp1251Path(databaseFile_, file));
        const std::string attributes = DataSourceAttributes(
            {"DSN=mash", toCp1251(QStringLiteral("Description=Результаты")), "DBQ=" + file});
        QVERIFY(ConfigDataSource(DataSourceRequest::Add, kAccessDriver, attributes));
    }

    void cleanup() {
        // For removal the attribute list is "DSN=mash" followed by two null characters, which ends
        // the list after its only entry.
        ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                         std::string("DSN=mash") + '\0' + '\0');
        QSqlDatabase::removeDatabase(kConnection);
        // The next test's createDatabase issues CREATE TABLE, which would fail if the previous
        // test's table were still in the file.
        QFile::remove(databaseFile_);
    }

    void recordsTheOutcome_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("maxForValid");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("timeRunsOut");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QStringList>("rows");

        // The first three columns every row of these cases shares: personnel number 1234 and
        // ticket 17, as startTicket receives them, and the run's date.
        const QString day = QStringLiteral("1234|2024-03-15|17|");
        // Nine answers to questions that all expect "2"; questions 3 and 7 get wrong ones. With a
        // tenth "2" the run has 2 errors, within maxForValid 2, so it passes. Without it, and with
        // time running out, question 10 stays unanswered and makes a third error, so it fails.
        const QStringList twoWrong{"2", "2", "1", "2", "2", "2", "3", "2", "2"};
        QTest::newRow("two wrong, passed")
            << 10 << 2 << (QStringList(twoWrong) << "2") << false << "Билет сдан"
            << "2" << QStringList{day + "да|1|Тема\\3.tmq|-", day + "да|1|Тема\\7.tmq|-"};
        // Each wrongly answered question gets its own row, named by its file under the theme. The
        // unanswered question adds to the error count but gets no row.
        QTest::newRow("two wrong and one without an answer")
            << 10 << 2 << twoWrong << true << "Билет не сдан"
            << "3" << QStringList{day + "нет|1|Тема\\3.tmq|-", day + "нет|1|Тема\\7.tmq|-"};
        // With no wrong answer, or below with no answer at all, a single row is stored with
        // "Вопрос" left empty, and "Сдал" follows the verdict.
        QTest::newRow("all correct")
            << 3 << 0 << QStringList{"2", "2", "2"} << false << "Билет сдан"
            << "0" << QStringList{day + "да|1|-|-"};
        QTest::newRow("time out before any answer")
            << 4 << 0 << QStringList() << true << "Билет не сдан"
            << "4" << QStringList{day + "нет|1|-|-"};
    }

    void recordsTheOutcome() {
        QFETCH(int, questions);
        QFETCH(int, maxForValid);
        QFETCH(QStringList, typed);
        QFETCH(bool, timeRunsOut);
        createDatabase(kColumns.arg(QString()));
        // The run is built before Config is changed, because TrenRun's constructor replaces the
        // whole Config with defaults plus the harness values.
        TrenRun run(sameAnswers(questions));
        Config.MaxForValid = maxForValid;
        // AnsTime 1 keeps the time-out in play to 61 seconds of fake clock.
        Config.AnsTime = 1;
        // Ticket 17, personnel number 1234 and the name are what the first three columns and
        // MashLabel must show.
        QVERIFY(run.startTicket(17, 1234, QStringLiteral("Петров П.П.")));
        play(run, typed, timeRunsOut);

        QTEST(run.find<QLabel>("ResMsgLabel")->text(), "headline");
        QTEST(run.find<QLabel>("BadCntLabel")->text(), "errors");
        QCOMPARE(run.find<QLabel>("MashLabel")->text(), QStringLiteral("Петров П.П. (Таб.№ 1234)"));
        QTEST(storedRows(), "rows");
        // A write that goes through shows no message box.
        QCOMPARE(run.dialogs().messages(), QStringList());
    }

    void nothingIsRecordedWithoutAnExaminee() {
        createDatabase(kColumns.arg(QString()));
        TrenRun run(sameAnswers(2));
        // Without a personnel number (-1) and a name, the ticket is played and judged but nothing
        // is written.
        QVERIFY(run.startTicket(17));
        play(run, {"1", "2"}, false);
        QCOMPARE(run.find<QLabel>("MashLabel")->text(), QString());
        // The count is 0 rather than -1: the table exists and is readable, it is just left empty.
        QCOMPARE(rowCount(), 0);
    }

    // "Тип" from the question directory's path; "Вопрос" is the path below it, with a backslash
    // between theme and file name on every platform.
    void typeFromTheQuestionDirectory_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<int>("type");
        // Each case pairs a directory name with the "Тип" it must give. The bank's own path
        // carries none of the digits 1 to 3, so only this name decides.
        QTest::newRow("no digit") << QStringLiteral("Вопросы") << 1;
        QTest::newRow("digit 2") << QStringLiteral("Вопросы 2") << 4;
        QTest::newRow("digit 3") << QStringLiteral("Вопросы 3") << 5;
        QTest::newRow("digits 1 and 3") << QStringLiteral("Вопросы 3 и 1") << 3;
        // "32" holds both 2 and 3, yet it expects the same 4 as the digit 2 alone.
        QTest::newRow("digits 2 and 3") << QStringLiteral("Вопросы 32") << 4;
    }

    void typeFromTheQuestionDirectory() {
        QFETCH(QString, directory);
        QFETCH(int, type);
        createDatabase(kColumns.arg(QString()));
        // One question, answer "2", inside the subdirectory. The wrong "1" yields one failed row
        // naming Тема\1.tmq.
        TrenRun run({"2"}, 4, directory);
        QVERIFY(run.startTicket(5, 77, QStringLiteral("Иванов")));
        play(run, {"1"}, false);
        const QString row = QStringLiteral("77|2024-03-15|5|нет|%1|Тема\\1.tmq|-").arg(type);
        QCOMPARE(storedRows(), QStringList{row});
    }

    // A question directory given relative to the working directory, and not normalised, still
    // records the theme directory and the file name under "Вопрос".
    void questionBelowARelativeQuestionDirectory() {
        createDatabase(kColumns.arg(QString()));
        TrenRun run(sameAnswers(2), 4, QStringLiteral("Вопросы"));
        // The relative path below only resolves while the working directory is the bank.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(run.bank().path()));
        const QString sep = QString(QChar(kPathSeparator));
        // Builds ".", the directory name and a trailing separator, converted to CP1251 because the
        // configuration holds its paths that way.
        Config.QPath = toCp1251(QStringLiteral(".") + sep + QStringLiteral("Вопросы") + sep);
        // The constructor listed the questions with the absolute path; listing them again gives
        // them the relative path the window will use.
        run.theme().Questions = ListQuestionFiles(Config.QPath, toCp1251(QStringLiteral("Тема")));
        // The start result is kept and checked only after the working directory is restored. A
        // failing QVERIFY returns at once and would leave the directory changed for later tests.
        const bool started = run.startTicket(5, 77);
        if (started)
            play(run, {"1", "2"}, false);
        QDir::setCurrent(previous);
        QVERIFY(started);
        // Question 1 is wrong and question 2 right, so one failed row is stored, with the theme
        // directory and file name below the relative directory.
        QCOMPARE(storedRows(), QStringList{"77|2024-03-15|5|нет|1|Тема\\1.tmq|-"});
    }

    void missingTableGivesBothMessages() {
        createDatabase(kColumns.arg(QString()));
        TrenRun run(sameAnswers(1));
        // No table of this name exists in the database, so both opening it and adding to it fail.
        Config.ResTable = toCp1251(QStringLiteral("Итоги"));
        // Two messages are announced to the fake dialogs before the run, one for each failure.
        run.dialogs().expectMessage();
        run.dialogs().expectMessage();
        QVERIFY(run.startTicket(5, 77));
        play(run, {"2"}, false);
        const QStringList messages = run.dialogs().messages();
        QCOMPARE(messages.size(), 2);
        const QString opening = QStringLiteral(
            "Невозможно открыть или создать таблицу [Итоги]\nиз-за следующей ошибки:\n\n");
        // Each message must carry some error text after its fixed opening, not the opening alone.
        QVERIFY2(messages[0].startsWith(opening) && messages[0].size() > opening.size(),
                 qPrintable(messages[0]));
        const QString adding = QStringLiteral(
            "Невозможно добавить информацию в базу данных!\nиз-за следующей ошибки:\n\n");
        QVERIFY2(messages[1].startsWith(adding) && messages[1].size() > adding.size(),
                 qPrintable(messages[1]));
        // Even after the failed write, the window stays open on the result page.
        QCOMPARE(run.page(), 1);
        QVERIFY(run.form().isVisible());
    }

    void missingColumnIsReported() {
        // This table has neither "Тип" nor "Примечание".
        createDatabase(QStringLiteral("\"Таб N\" INTEGER, \"Дата\" DATE, \"Билет\" INTEGER, "
                                      "\"Сдал\" BOOLEAN, \"Вопрос\" TEXT"));
        TrenRun run(sameAnswers(1));
        run.dialogs().expectMessage();
        QVERIFY(run.startTicket(5, 77));
        play(run, {"2"}, false);
        // Only one message appears, naming the missing column, and no row is stored.
        QCOMPARE(run.dialogs().messages().size(), 1);
        QVERIFY2(run.dialogs().messages()[0].contains(QStringLiteral("Тип")),
                 qPrintable(run.dialogs().messages()[0]));
        QCOMPARE(rowCount(), 0);
    }

    // A row the table refuses ends the writing; the rows before it stay.
    void rowsBeforeAFailureStay() {
        // Every stored path must fit in 10 characters: "Тема\3.tmq" is exactly 10, while
        // "Тема\10.tmq" is 11.
        createDatabase(kColumns.arg(QStringLiteral(" CHECK (length(\"Вопрос\") <= 10)")));
        TrenRun run(sameAnswers(10));
        run.dialogs().expectMessage();
        QVERIFY(run.startTicket(5, 77));
        // Questions 3 and 10 are wrong. The row for 3 is inserted first and stays; the row for 10
        // breaks the check and produces the single message.
        play(run, {"2", "2", "1", "2", "2", "2", "2", "2", "2", "1"}, false);
        QCOMPARE(run.dialogs().messages().size(), 1);
        QCOMPARE(storedRows(), QStringList{"77|2024-03-15|5|нет|1|Тема\\3.tmq|-"});
    }
};

// Runs every slot of this class with the given arguments and returns QTest's result, 0 when all
// passed.
int runTrenFormRecordTests(int argc, char** argv) {
    TrenFormRecordTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrenFormRecordTest.moc"
