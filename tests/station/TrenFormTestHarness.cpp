/*
 * Sets up each run's temporary question bank and the global configuration, owns the window under
 * test, and turns key presses, clicks and label reads into calls on the window's named child
 * widgets. The constructor fills the bank first, then resets Config and points QPath at the
 * question directory, and only then creates the window and lists the theme's questions from that
 * path. startTraining and startTicket set the window up as a caller would, then open it and wait
 * until it is active. The destructor destroys the window before resetting Config to defaults.
 */
#include "TrenFormTestHarness.h"

#include "core/Bank.h"
#include "core/ConfigUnit.h"
#include "platform/NativePath.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

// A count of 0 or less gives an empty list.
QStringList sameAnswers(int count, const QString& answer) {
    QStringList answers;
    for (int i = 0; i < count; ++i)
        answers << answer;
    return answers;
}

TrenRun::TrenRun(const QStringList& answers, int variants, const QString& questionDir) {
    // The digits 1 to 3 in the question directory's path decide the recorded "Тип": take a
    // temporary directory whose random name has none of them.
    const QRegularExpression typeDigits(QStringLiteral("[123]"));
    // Up to 100 banks are tried, each one replacing and destroying the previous one. If every name
    // holds a digit, the last bank is kept.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bank_ = std::make_unique<TempBank>();
        if (!bank_->path().contains(typeDigits))
            break;
    }
    questionDir_ = questionDir;
    const QString prefix = questionDir.isEmpty() ? QString() : questionDir + '/';
    if (!questionDir.isEmpty())
        bank_->addFile(prefix + "null.bmp", {QStringLiteral("BM")});

    QStringList texts;
    for (int k = 1; k <= variants; ++k)
        texts << QStringLiteral("Вариант %1").arg(k);
    // Question i + 1 gets the text "Вопрос i + 1" and the reference "Правила, п. i + 1", which the
    // message for a wrong ticket answer cites.
    for (int i = 0; i < answers.size(); ++i)
        bank_->addQuestion(prefix + QStringLiteral("Тема"), i + 1,
                           TempBank::question(QStringLiteral("Вопрос %1").arg(i + 1), texts,
                                              answers[i], false,
                                              QStringLiteral("Правила, п. %1").arg(i + 1)));

    // Tests change Config only after constructing a run, because this line resets every field.
    // AnsTime 25 is what TotalLabel shows as "25:00", and DBAlias names the data source that the
    // record tests register.
    Config = TConfig{};
    Config.QPath = toCp1251(this->questionDir()) + kPathSeparator;
    Config.MaxInvalid = 3;
    Config.MaxForValid = 0;
    Config.AnsTime = 25;
    Config.QTableKey = 112;
    Config.DBAlias = "mash";
    Config.ResTable = toCp1251(QStringLiteral("Результаты тестирования"));

    form_ = std::make_unique<TTrenForm>();
    theme_.Name = toCp1251(QStringLiteral("Тема"));
    theme_.Questions = ListQuestionFiles(Config.QPath, theme_.Name);
}

TrenRun::~TrenRun() {
    form_.reset();
    Config = TConfig{};
}

QString TrenRun::questionDir() const {
    return questionDir_.isEmpty() ? bank_->path() : bank_->path() + '/' + questionDir_;
}

void TrenRun::setUpTraining() {
    form_->setUpTraining(theme_);
}

// The examinee entry of the caption as the examinee list shows it: name and personnel number.
void TrenRun::setUpTicket(int ticketNo, int tabNo, const QString& examinee) {
    const QString entry = QStringLiteral("%1 (%2)").arg(examinee).arg(tabNo);
    form_->setUpTicket(theme_.Questions, ticketNo, tabNo, toCp1251(examinee), toCp1251(entry));
}

bool TrenRun::startTraining() {
    setUpTraining();
    return show();
}

bool TrenRun::startTicket(int ticketNo, int tabNo, const QString& examinee) {
    setUpTicket(ticketNo, tabNo, examinee);
    return show();
}

bool TrenRun::show() {
    form_->open();
    return QTest::qWaitForWindowActive(form_.get());
}

// The focused widget counts only when it is inside the window; otherwise keys go to the window
// itself.
QWidget* TrenRun::keyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus && form_->isAncestorOf(focus))
        return focus;
    return form_.get();
}

void TrenRun::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(keyTarget(), key, modifiers);
}

void TrenRun::type(const QString& text) {
    // toLatin1 maps characters outside Latin-1 to 0, so only digits and other Latin-1 text reach
    // the window as typed.
    for (const QChar c : text)
        QTest::keyClick(keyTarget(), c.toLatin1());
}

void TrenRun::clickVariant(int number) {
    auto* label = find<QLabel>(qPrintable(QStringLiteral("Variant%1").arg(number)));
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

QString TrenRun::field() const {
    return find<QLineEdit>("Edit1")->text();
}
QString TrenRun::message() const {
    return find<QLabel>("MsgLabel")->text();
}
QString TrenRun::number() const {
    return find<QToolButton>("QNLabel")->text();
}
int TrenRun::page() const {
    return find<QStackedWidget>("Notebook1")->currentIndex();
}

QColor cellColour(QTableWidget* grid, int row, int column) {
    const QImage image = grid->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // The cell's top-left is in viewport coordinates. Mapping it into the grab's frame and
    // stepping one pixel in reads the cell's fill rather than the grid line.
    const QPoint corner = grid->viewport()->mapTo(grid, cell.topLeft()) + QPoint(1, 1);
    return image.pixelColor(corner);
}
