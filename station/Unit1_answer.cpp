// Answering, judging and navigation in the test window, its keys and the ticket clock.
#include "station/Unit1.h"

#include "core/ConfigUnit.h"
#include "gui/TextConvert.h"
#include "gui/VirtualKeys.h"
#include "station/StationClock.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

using namespace trenform;

namespace {

// An answer as the field holds it: every number followed by one space.
QString answerOf(const QStringList& numbers) {
    return numbers.isEmpty() ? QString() : numbers.join(QChar(' ')) + QChar(' ');
}

} // namespace

std::string TTrenForm::answerText() const {
    return toCp1251(Edit1->text());
}

// FormKeyDown: keys of the window and of the answer field. True when the key is consumed.
bool TTrenForm::FormKeyDown(QKeyEvent* event) {
    if (run_.Finished && Notebook1->currentIndex() == 0)
        return viewedFromResultKey(event);
    if (!Grid->isHidden())
        return false;
    const bool questionPage = Notebook1->currentIndex() == 0;
    const int key = event->key();
    if (virtualkeys::shortcutMatches(Config.QTableKey, *event)) {
        if (questionPage)
            QNLabelClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (!questionPage || !IsTicket)
            close();
        else if (Edit1->isEnabled())
            Edit1->clear();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        removeLastNumber();
        return true;
    }
    if (isEnterKey(event)) {
        if (!questionPage)
            return false;
        SpeedButton1Click();
        return true;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && run_.mayMove()) {
        if (key == Qt::Key_Left)
            PrevBtnClick();
        else
            NextBtnClick();
        return true;
    }
    return false;
}

// A question viewed from the result page: Esc and Enter go back, nothing else acts.
bool TTrenForm::viewedFromResultKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || isEnterKey(event))
        Notebook1->setCurrentIndex(1);
    return true;
}

// Edit1KeyPress, the character filter: variant numbers 1..9 up to the question's count, each
// once; the special symbol fills in the correct answer. True when the character is consumed.
bool TTrenForm::Edit1KeyPress(QKeyEvent* event) {
    // Only typed numbers and clicks change the answer: no pasting, cutting or undoing.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    const QString typed = event->text();
    if (typed.size() != 1 || typed[0].unicode() < 0x20 || typed[0].unicode() == 0x7F)
        return false; // not a character: keys such as Delete or Home are the field's own

    const std::string byte = toCp1251(typed);
    const auto c = static_cast<unsigned char>(byte[0]);
    const int variants = CurQuest ? int(CurQuest->Variants.size()) : 9;
    const auto highest = static_cast<unsigned char>('0' + std::min(variants, 9));
    const bool special =
        !Config.Special.empty() && c == static_cast<unsigned char>(Config.Special[0]);
    if ((c < '1' || c > highest) && !special)
        return true;
    if (Edit1->text().contains(typed[0]))
        return true;
    if (special) {
        if (CurQuest)
            Edit1->setText(uiText(CurQuest->Answer));
        return true;
    }
    Edit1->insert(typed);
    return true;
}

// Edit1Change: every number is followed by a space, and the caret stays at the end.
void TTrenForm::Edit1Change() {
    const QString text = Edit1->text();
    if (!text.isEmpty() && !text.endsWith(QChar(' '))) {
        Edit1->setText(text + QChar(' ')); // runs this handler again
        return;
    }
    Edit1->deselect();
    Edit1->end(false);
}

void TTrenForm::Edit1Enter() {
    Edit1->deselect();
}

// Backspace removes the last number with its space, never a single character. A judged answer
// shown in a disabled field stays as it was given.
void TTrenForm::removeLastNumber() {
    if (!Edit1->isEnabled())
        return;
    QStringList numbers = Edit1->text().split(QChar(' '), Qt::SkipEmptyParts);
    if (numbers.isEmpty())
        return;
    numbers.removeLast();
    Edit1->setText(answerOf(numbers));
    Edit1->deselect();
    Edit1->end(false);
}

// VariantClick: a click on a variant adds its number to the answer, or takes it out again.
void TTrenForm::VariantClick(QLabel* label) {
    if (!Edit1->isEnabled() || !Grid->isHidden())
        return;
    const QString number = QString::number(label->property("tag").toInt());
    QStringList numbers = Edit1->text().split(QChar(' '), Qt::SkipEmptyParts);
    if (!numbers.contains(number)) {
        Edit1->setText(Edit1->text() + number);
    } else {
        numbers.removeOne(number);
        Edit1->setText(answerOf(numbers));
    }
}

// CheckAnswer: the run model judges the typed answer; training allows a second try and then
// asks for the correct answer to be typed, a ticket judges once.
void TTrenForm::CheckAnswer() {
    if (!Edit1->isEnabled()) {
        setMessage(QStringLiteral("Ответ на этот вопрос уже дан."));
        return;
    }
    const std::string field = answerText();
    if (field.empty()) {
        NextBtnClick();
        return;
    }
    if (run_.judge(*CurQuest, field, Config.Special)) {
        setMessage(QStringLiteral("Верно!"));
        Edit1->setEnabled(false);
    } else if (run_.AttemptState == Attempt::Retry) {
        setMessage(QStringLiteral("Неверно!\nПопробуйте еще раз."));
        Edit1->clear();
    } else {
        showWrongAnswer();
    }
    const bool mayMove = run_.mayMove();
    PrevBtn->setEnabled(mayMove);
    NextBtn->setEnabled(mayMove);
    NextQBtn->setEnabled(mayMove);
}

// A final wrong answer: the reference and the correct answer. A ticket keeps the answer given
// in the disabled field; training empties the field for the correct answer to be confirmed.
void TTrenForm::showWrongAnswer() {
    setMessage(QStringLiteral("Неверно! См. ") + uiText(CurQuest->Reference));
    setFittedText(ValidAnsLabel, uiText(CurQuest->Answer), 13);
    ValidAnsLabel->show();
    NearValidLabel->show();
    if (run_.AttemptState == Attempt::Confirm) {
        EnterValidLabel->show();
        Edit1->clear();
    } else {
        Edit1->setEnabled(false);
    }
}

// SpeedButton1Click (and Enter): judges an answer, or acknowledges a verdict and moves on to
// the next open question, or to the result page once the run is complete.
void TTrenForm::SpeedButton1Click() {
    if (!CurQuest)
        return;
    switch (run_.enter(*CurQuest, answerText(), Config.Special, Config.MaxInvalid)) {
    case EnterStep::Stay:
        break;
    case EnterStep::Judge:
        CheckAnswer();
        break;
    case EnterStep::ShowResult:
        ShowResult();
        break;
    case EnterStep::NextQuestion:
        NextQBtnClick();
        break;
    }
}

void TTrenForm::PrevBtnClick() {
    if (run_.Finished)
        return;
    if (run_.mayMove()) {
        run_.CurrentNo = run_.previousNo();
        ShowQuestion(false);
    }
    SyncGrid();
}

void TTrenForm::NextBtnClick() {
    if (run_.Finished)
        return;
    if (run_.mayMove()) {
        run_.CurrentNo = run_.nextNo();
        ShowQuestion(false);
    }
    SyncGrid();
}

// NextQBtnClick: the next question without a verdict after the one shown; after a full cycle
// without one it stays on the question shown.
void TTrenForm::NextQBtnClick() {
    if (run_.Finished)
        return;
    run_.CurrentNo = run_.nextUnansweredNo();
    ShowQuestion(false);
    SyncGrid();
}

// Timer1Timer: the elapsed time with a blinking colon; past AnsTime minutes the run ends.
void TTrenForm::Timer1Timer() {
    if (run_.Finished || !runLoaded_) {
        Timer1->stop();
        return;
    }
    const uint32_t seconds = (StationClock::instance().tickCount() - StartTick) / 1000;
    const QString minutes = QString::number(seconds / 60).rightJustified(2, QChar('0'));
    const QString rest = QString::number(seconds % 60).rightJustified(2, QChar('0'));
    setFittedText(ElapsedLabel, minutes + (seconds % 2 == 0 ? QChar(':') : QChar(' ')) + rest, 13);
    setFittedText(TotalLabel, QString::number(Config.AnsTime) + QStringLiteral(":00"), 13);
    if (TestRun::timeIsOver(seconds, Config.AnsTime)) {
        Timer1->stop();
        ShowResult();
    }
}
