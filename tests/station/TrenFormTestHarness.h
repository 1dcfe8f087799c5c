// Runs of the test window on a temporary question bank, driven by an examinee's keys and clicks.
#pragma once

#include "core/Bank.h"
#include "gui/TextConvert.h"
#include "station/Unit1.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/TempBank.h"

#include <QColor>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>

// One run: a bank whose question i has the answer answers[i] and `variants` variants
// (" k. Вариант k"), the configuration on that bank, a fake clock and fake dialogs.
class TrenRun {
public:
    // questionDir: a subdirectory of the bank to use as the question directory (empty: the
    // bank itself). The bank's own path never holds the digits 1, 2 or 3.
    explicit TrenRun(const QStringList& answers, int variants = 4,
                     const QString& questionDir = QString());
    ~TrenRun();

    TempBank& bank() { return *bank_; }
    TTrenForm& form() { return *form_; }
    // The theme "Тема" of the bank: its question list is what a run is set up with.
    Theme& theme() { return theme_; }
    const TestRun& state() const { return form_->testRun(); }
    FakeClock& clock() { return clock_; }
    FakeDialogs& dialogs() { return dialogs_; }
    QString questionDir() const; // absolute, no final separator

    // Sets the window up as the main window does (the same functions), without showing it.
    void setUpTraining();
    void setUpTicket(int ticketNo, int tabNo = -1, const QString& examinee = QString());
    // Sets it up and shows it modally; false when it did not become the active window.
    bool startTraining();
    bool startTicket(int ticketNo, int tabNo = -1, const QString& examinee = QString());

    template <class T> T* find(const char* name) const { return form_->findChild<T*>(name); }

    // Keys go where the system would send them: the focused control, else the window.
    QWidget* keyTarget() const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);
    void enter() { press(Qt::Key_Return); }
    void answer(const QString& text) {
        type(text);
        enter();
    }
    void clickVariant(int number);

    // The texts that show the state of the question page.
    QString field() const;
    QString message() const;
    QString number() const; // QNLabel
    int page() const;

private:
    bool show();

    std::unique_ptr<TempBank> bank_;
    QString questionDir_;
    FakeClock clock_;
    FakeDialogs dialogs_;
    std::unique_ptr<TTrenForm> form_;
    Theme theme_;
};

// Answers for a run of `count` questions that all have the same answer.
QStringList sameAnswers(int count, const QString& answer = QStringLiteral("2"));

// The fill colour of a cell of a grid as drawn on screen.
class QTableWidget;
QColor cellColour(QTableWidget* grid, int row, int column);

int runTrenFormTrainingTests(int argc, char** argv);
int runTrenFormTableTests(int argc, char** argv);
int runTrenFormTicketTests(int argc, char** argv);
int runTrenFormRecordTests(int argc, char** argv);
int runTrenFormVirtualKeysTests(int argc, char** argv);
int runTrenFormReadableTests(int argc, char** argv);
