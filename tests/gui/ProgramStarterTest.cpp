// The real program starter: arguments arrive whole, in the given working directory.
#include "gui/ProgramStarter.h"
#include "support/FakeProgramStarter.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class ProgramStarterTest : public QObject {
    Q_OBJECT
private slots:
    void startsProgramWithWholeArguments() {
        const QString shell = QStandardPaths::findExecutable("sh");
        if (shell.isEmpty())
            QSKIP("no sh to start");
        QTemporaryDir directory;
        // The started program writes its working directory and its one argument; the name
        // holds blanks and characters a shell would take for its own.
        const QString name = QStringLiteral("Депо Лиски; $HOME \"2\"");
        const QString script = QStringLiteral("pwd > out.tmp; printf '%s' \"$1\" >> out.tmp; "
                                              "mv out.tmp out.txt");
        QVERIFY(ProgramStarter::instance().startDetached(shell, {"-c", script, "sh", name},
                                                         directory.path()));
        const QString out = directory.filePath("out.txt");
        QTRY_VERIFY(QFile::exists(out));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(QFileInfo(lines[0]).canonicalFilePath(),
                 QFileInfo(directory.path()).canonicalFilePath());
        QCOMPARE(lines[1], name);
    }

    // A fake replaces the real starter while it lives and records instead of starting.
    void fakeRecordsWhileInstalled() {
        {
            FakeProgramStarter fake;
            QVERIFY(&ProgramStarter::instance() == &fake);
            ProgramStarter::instance().startDetached("/nonexistent/program", {"a b"}, "/");
            QCOMPARE(fake.starts().size(), 1);
            QCOMPARE(fake.starts().first().arguments, QStringList{"a b"});
        }
        QVERIFY(dynamic_cast<FakeProgramStarter*>(&ProgramStarter::instance()) == nullptr);
    }
};

QTEST_MAIN(ProgramStarterTest)
#include "ProgramStarterTest.moc"
