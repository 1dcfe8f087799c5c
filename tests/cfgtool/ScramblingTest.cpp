// Scrambling and unscrambling the whole bank with "Шифровать файлы с вопросами" and
// "Дешифровать файлы с вопросами": the files converted, the progress window, the window state.
#include "ToolHarness.h"

#include "cfgtool/Unit1.h"
#include "cfgtool/Unit2.h"
#include "core/Quest.h"
#include "platform/NativePath.h"
#include "support/TempBank.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

const QString kEncrypt = QStringLiteral("EnBtn");
const QString kDecrypt = QStringLiteral("DeBtn");

fs::path native(const QString& path) {
    return fs::path(path.toStdU16String());
}

QByteArray bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return file.readAll();
}

bool scrambled(const QString& path) {
    const QByteArray text = bytes(path);
    return !text.left(text.indexOf('\r')).contains(QByteArray::fromStdString(cp("Текст")));
}

// What the progress window and the settings window show at one moment.
struct Moment {
    bool progressShown = false;
    QString caption;
    bool settingsEnabled = true;
    bool waitCursor = false;
    QString theme;
    QString total;
    int themeDone = -1;
    int themeFiles = -1;
    int allDone = -1;
    int allFiles = -1;
};

template <typename Control> Control* progressControl(const char* name) {
    return CodeProgressForm->findChild<Control*>(QString::fromLatin1(name));
}

Moment now() {
    Moment moment;
    moment.progressShown = CodeProgressForm->isVisible();
    moment.caption = CodeProgressForm->windowTitle();
    moment.settingsEnabled = Form1->isEnabled();
    const QCursor* cursor = QGuiApplication::overrideCursor();
    moment.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
    moment.theme = progressControl<QLabel>("CurLabel")->text();
    moment.total = progressControl<QLabel>("AllLabel")->text();
    moment.themeDone = progressControl<QProgressBar>("CurGauge")->value();
    moment.themeFiles = progressControl<QProgressBar>("CurGauge")->maximum();
    moment.allDone = progressControl<QProgressBar>("AllGauge")->value();
    moment.allFiles = progressControl<QProgressBar>("AllGauge")->maximum();
    return moment;
}

} // namespace

class ScramblingTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ToolHarness> tool;
    std::unique_ptr<TempBank> bank;

    QString file(const QString& name) const { return bank->path() + '/' + name; }

    // A question file of the bank, plain or scrambled, dated an hour back so that a rewrite
    // shows in its modification time.
    void add(const QString& name, bool inScrambledForm) {
        bank->addFile(name, TempBank::question(QStringLiteral("Вопрос ") + name,
                                               {QStringLiteral("Да"), QStringLiteral("Нет")},
                                               QStringLiteral("1")));
        if (inScrambledForm)
            ScrambleFile(cp(file(name)), 1);
        const fs::path path = native(file(name));
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
    }
    fs::file_time_type modified(const QString& name) const {
        return fs::last_write_time(native(file(name)));
    }

    void startOn(const std::string& qpath) {
        TConfig config;
        config.QPath = qpath;
        ToolHarness::store("MashTest", config);
        tool->start({});
    }

    // Clicks the button; at the first pause of the command, when the first file is done and
    // the window repaints, what the windows show and the state of the files are taken down.
    void clickWatching(const QString& button, Moment& during,
                       const std::function<void()>& alsoDuring = {}) {
        bool seen = false;
        QTimer::singleShot(0, Form1, [&] {
            seen = true;
            during = now();
            if (alsoDuring)
                alsoDuring();
        });
        ToolHarness::click(tool->control<QPushButton>(qPrintable(button)));
        QVERIFY(seen);
    }

    void verifyRestored() {
        QVERIFY(!CodeProgressForm->isVisible());
        QVERIFY(Form1->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

private slots:
    void init() {
        tool = std::make_unique<ToolHarness>();
        bank = std::make_unique<TempBank>();
    }
    void cleanup() {
        tool.reset();
        bank.reset();
    }

    // Nothing to rewrite, yet the progress runs through every file; a theme without question
    // files shows its name and adds nothing.
    void bankInWantedFormRewritesNothingYetCountsEveryFile_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("inScrambledForm");
        QTest::addColumn<QString>("caption");
        QTest::newRow("scramble") << kEncrypt << true << QStringLiteral("Процесс шифрования...");
        QTest::newRow("unscramble")
            << kDecrypt << false << QStringLiteral("Процесс дешифрования...");
    }
    void bankInWantedFormRewritesNothingYetCountsEveryFile() {
        QFETCH(QString, button);
        QFETCH(bool, inScrambledForm);
        QFETCH(QString, caption);
        const QStringList files = {"Сигналы/1.tmq", "Сигналы/2.tmq", "Тормоза/10.tmq"};
        for (const QString& name : files)
            add(name, inScrambledForm);
        bank->addTheme(QStringLiteral("Я пустая тема"));
        QMap<QString, QPair<QByteArray, fs::file_time_type>> before;
        for (const QString& name : files)
            before[name] = {bytes(file(name)), modified(name)};
        startOn(bank->qpath());

        Moment during;
        bool shownAfterEsc = false;
        clickWatching(button, during, [&] {
            // The progress window has nothing to close it with, Esc included.
            QTest::keyClick(CodeProgressForm, Qt::Key_Escape);
            shownAfterEsc = CodeProgressForm->isVisible();
        });
        QVERIFY(shownAfterEsc);
        QVERIFY(during.progressShown);
        QCOMPARE(during.caption, caption);
        QVERIFY(!during.settingsEnabled);
        QVERIFY(during.waitCursor);
        QCOMPARE(during.theme, QStringLiteral("Сигналы"));
        QCOMPARE(during.total, QStringLiteral("1 из 3"));
        QCOMPARE(during.themeDone, 1);
        QCOMPARE(during.themeFiles, 2);
        QCOMPARE(during.allDone, 1);
        QCOMPARE(during.allFiles, 3);

        verifyRestored();
        const Moment after = now();
        QCOMPARE(after.theme, QStringLiteral("Я пустая тема"));
        QCOMPARE(after.themeFiles, 0);
        QCOMPARE(after.total, QStringLiteral("3 из 3"));
        QCOMPARE(after.allDone, 3);
        for (const QString& name : files) {
            QCOMPARE(bytes(file(name)), before[name].first);
            QVERIFY2(modified(name) == before[name].second, qPrintable(name));
        }
        QCOMPARE(Form1->Themes.size(), size_t(3));
        QVERIFY(tool->dialogs().shown().isEmpty());
    }

    // Each button converts exactly the files in the other form, one after the other.
    void mixedBankConvertsExactlyTheFilesInTheOtherForm_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("wanted"); // scrambled form wanted
        QTest::newRow("scramble") << kEncrypt << true;
        QTest::newRow("unscramble") << kDecrypt << false;
    }
    void mixedBankConvertsExactlyTheFilesInTheOtherForm() {
        QFETCH(QString, button);
        QFETCH(bool, wanted);
        // The first and third files of the theme are in the other form.
        add("Сигналы/1.tmq", !wanted);
        add("Сигналы/2.tmq", wanted);
        add("Сигналы/3.tmq", !wanted);
        add("Тормоза/1.tmq", wanted);
        const QByteArray plain = bytes(file("Сигналы/1.tmq"));
        const auto untouched = modified("Сигналы/2.tmq");
        startOn(bank->qpath());

        Moment during;
        bool firstDone = false, thirdWaiting = false;
        clickWatching(button, during, [&] {
            firstDone = scrambled(file("Сигналы/1.tmq")) == wanted;
            thirdWaiting = scrambled(file("Сигналы/3.tmq")) != wanted;
        });
        QVERIFY(firstDone);
        QVERIFY(thirdWaiting);
        verifyRestored();
        for (const char* name :
             {"Сигналы/1.tmq", "Сигналы/2.tmq", "Сигналы/3.tmq", "Тормоза/1.tmq"})
            QVERIFY2(scrambled(file(name)) == wanted, qPrintable(name));
        QVERIFY(modified("Сигналы/2.tmq") == untouched);
        QVERIFY(modified("Сигналы/1.tmq") != untouched);
        const QByteArray marker = QByteArray::fromStdString(cp(wanted ? "Шифр\r\n" : "Текст\r\n"));
        QVERIFY(bytes(file("Сигналы/3.tmq")).startsWith(marker));
        // Back in the other direction, the file is what it was.
        ToolHarness::click(tool->control<QPushButton>(wanted ? "DeBtn" : "EnBtn"));
        verifyRestored();
        QCOMPARE(bytes(file("Сигналы/1.tmq")), plain);
    }

    // 05.tmq is listed as question 5 and opens 5.tmq: only 5.tmq is converted.
    void fiveBesideZeroFive() {
        add("Сигналы/5.tmq", false);
        add("Сигналы/05.tmq", false);
        const QByteArray zeroFive = bytes(file("Сигналы/05.tmq"));
        startOn(bank->qpath());

        ToolHarness::click(tool->control<QPushButton>("EnBtn"));
        verifyRestored();
        QVERIFY(scrambled(file("Сигналы/5.tmq")));
        QCOMPARE(bytes(file("Сигналы/05.tmq")), zeroFive);
        QCOMPARE(now().total, QStringLiteral("1 из 1"));
    }

    // The directory typed into the field counts at once, saved or not, without a final "/".
    void unsavedDirectoryChangeTakesEffect() {
        TempBank other;
        other.addFile("Сигналы/1.tmq",
                      TempBank::question("Другой банк", {"Да", "Нет"}, QStringLiteral("1")));
        add("Сигналы/1.tmq", false);
        const QByteArray saved = bytes(file("Сигналы/1.tmq"));
        startOn(bank->qpath());

        ToolHarness::retype(tool->control<QLineEdit>("Edit1"),
                            QDir::toNativeSeparators(other.path()));
        ToolHarness::click(tool->control<QPushButton>("EnBtn"));
        verifyRestored();
        QVERIFY(scrambled(other.path() + "/Сигналы/1.tmq"));
        QCOMPARE(bytes(file("Сигналы/1.tmq")), saved);
        QCOMPARE(ToolHarness::stored("MashTest").QPath, bank->qpath());
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Сохранить"));
    }

    // An empty or unwritable file stops the command there with a message naming it; the files
    // before it are converted, it and the later ones stay, and the tool is usable again.
    void failingFileStopsTheCommand_data() {
        QTest::addColumn<bool>("readOnly"); // else empty
        QTest::newRow("empty") << false;
        QTest::newRow("read-only") << true;
    }
    void failingFileStopsTheCommand() {
        QFETCH(bool, readOnly);
        for (const char* name : {"А/1.tmq", "Б/1.tmq", "Б/2.tmq", "В/1.tmq"})
            add(name, false);
        const QString bad = file("Б/1.tmq");
        if (readOnly)
            fs::permissions(native(bad),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        else
            QFile(bad).resize(0);
        const QByteArray badBytes = bytes(bad);
        const QByteArray later = bytes(file("Б/2.tmq"));
        const QByteArray last = bytes(file("В/1.tmq"));
        startOn(bank->qpath());

        tool->dialogs().expectMessage();
        ToolHarness::click(tool->control<QPushButton>("EnBtn"));
        verifyRestored();
        QCOMPARE(tool->dialogs().messages().size(), 1);
        const QString message = tool->dialogs().messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("Шифрование остановлено на файле \"%1\"")
                                        .arg(QDir::toNativeSeparators(bad))),
                 qPrintable(message));
        QVERIFY(scrambled(file("А/1.tmq")));
        QCOMPARE(bytes(bad), badBytes);
        QCOMPARE(bytes(file("Б/2.tmq")), later);
        QCOMPARE(bytes(file("В/1.tmq")), last);
        QCOMPARE(now().total, QStringLiteral("1 из 4"));

        // Put right, the next press converts the rest.
        QFile::remove(bad);
        add("Б/1.tmq", false);
        ToolHarness::click(tool->control<QPushButton>("EnBtn"));
        verifyRestored();
        QCOMPARE(now().total, QStringLiteral("4 из 4"));
        for (const char* name : {"Б/1.tmq", "Б/2.tmq", "В/1.tmq"})
            QVERIFY2(scrambled(file(name)), qPrintable(name));
        QCOMPARE(tool->dialogs().messages().size(), 1);
    }

    // A long theme name wraps inside the window, also a word wider than the line; the window
    // keeps its width and stays on the screen.
    void longThemeNameIsShownWhole_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("words") << QStringLiteral(
            "Автоматическая локомотивная сигнализация, скоростемеры и устройства безопасности "
            "на участках с автоблокировкой");
        QTest::newRow("one word") << QStringLiteral(
            "Устройства_безопасности_и_их_взаимодействие_при_движении_по_перегонам");
    }
    void longThemeNameIsShownWhole() {
        QFETCH(QString, theme);
        add(theme + "/1.tmq", false);
        add(theme + "/2.tmq", false);
        startOn(bank->qpath());

        Moment during;
        QString shown;
        QRect label, window, screen;
        QSize needed;
        clickWatching(kEncrypt, during, [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            auto* curLabel = progressControl<QLabel>("CurLabel");
            shown = curLabel->text();
            label = curLabel->geometry();
            window = CodeProgressForm->frameGeometry();
            screen = CodeProgressForm->screen()->availableGeometry();
            // The room the text takes, laid out as the label lays it out.
            const int wrap = curLabel->wordWrap() ? Qt::TextWordWrap : 0;
            needed = curLabel->fontMetrics()
                         .boundingRect(QRect(0, 0, label.width(), 10000), wrap, shown)
                         .size();
        });
        QCOMPARE(shown.remove(QChar(0x200B)), theme);
        QVERIFY2(needed.width() <= label.width() && needed.height() <= label.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(label.width())
                                .arg(label.height())));
        QVERIFY(CodeProgressForm->rect().contains(label));
        QCOMPARE(CodeProgressForm->width(), 505);
        QVERIFY(screen.contains(window));
    }

    // The demonstration bank scrambles and unscrambles back byte for byte; its one scrambled
    // question is kept by the first press, the others by the second.
    void demonstrationBankRoundTrip() {
        const QString demo = QStringLiteral(VINTOR_SOURCE_DIR "/data/demo");
        QMap<QString, QByteArray> original;
        QDirIterator files(demo, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString name = QDir(demo).relativeFilePath(path);
            if (name.startsWith('.'))
                continue;
            original[name] = bytes(path);
            QDir(bank->path()).mkpath(QFileInfo(name).path());
            QFile::remove(file(name));
            QVERIFY(QFile::copy(path, file(name)));
        }
        const QString keptScrambled = QStringLiteral("Тормоза/5.tmq");
        QVERIFY(scrambled(file(keptScrambled)));
        startOn(bank->qpath());

        ToolHarness::click(tool->control<QPushButton>("EnBtn"));
        verifyRestored();
        int questions = 0;
        for (auto it = original.cbegin(); it != original.cend(); ++it) {
            if (it.key().endsWith(".tmq")) {
                ++questions;
                QVERIFY2(scrambled(file(it.key())), qPrintable(it.key()));
            }
            if (!it.key().endsWith(".tmq") || it.key() == keptScrambled)
                QVERIFY2(bytes(file(it.key())) == it.value(), qPrintable(it.key()));
        }
        QCOMPARE(now().total, QStringLiteral("%1 из %1").arg(questions));

        ToolHarness::click(tool->control<QPushButton>("DeBtn"));
        verifyRestored();
        for (auto it = original.cbegin(); it != original.cend(); ++it)
            if (it.key() != keptScrambled)
                QVERIFY2(bytes(file(it.key())) == it.value(), qPrintable(it.key()));
        QVERIFY(!scrambled(file(keptScrambled)));
        QVERIFY(tool->dialogs().shown().isEmpty());
    }
};

QTEST_MAIN(ScramblingTest)
#include "ScramblingTest.moc"
