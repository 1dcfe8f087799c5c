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

std::string TTrenForm::AnswerText() const {
    return toCp1251(Edit1->text());
}

// FormKeyDown: keys of the window and of the answer field. True when the key is consumed.
bool TTrenForm::FormKeyDown(QKeyEvent* event) {
    const int page = Notebook1->currentIndex();
    const int key = event->key();
    if (Finished && page == 0) {
        // A question viewed from the result page: Esc and Enter go back, nothing else acts.
        if (key == Qt::Key_Escape || IsEnterKey(event))
            Notebook1->setCurrentIndex(1);
        return true;
    }
    if (!Grid->isHidden())
        return false;
    if (virtualkeys::shortcutMatches(Config.QTableKey, *event)) {
        if (page == 0)
            QNLabelClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (page == 1 || !IsTicket)
            close();
        else if (Edit1->isEnabled())
            Edit1->clear();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        RemoveLastNumber();
        return true;
    }
    if (IsEnterKey(event)) {
        if (page != 0)
            return false;
        SpeedButton1Click();
        return true;
    }
    if (key == Qt::Key_Left && AttemptState == 0) {
        PrevBtnClick();
        return true;
    }
    if (key == Qt::Key_Right && AttemptState == 0) {
        NextBtnClick();
        return true;
    }
    return false;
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
void TTrenForm::RemoveLastNumber() {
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

// CheckAnswer: judges the typed answer; training allows a second try and then asks for the
// correct answer to be typed, a ticket judges once.
void TTrenForm::CheckAnswer() {
    if (!Edit1->isEnabled()) {
        MsgLabel->setText(QStringLiteral("Ответ на этот вопрос уже дан."));
        return;
    }
    const std::string full = AnswerText();
    if (full.empty()) {
        NextBtnClick();
        return;
    }
    const std::string typed = full.substr(0, full.size() - 1);
    const bool correct =
        CurQuest->IsCorrect(typed) ||
        (!Config.Special.empty() && typed.find(Config.Special) != std::string::npos);
    char& mark = Marks[size_t(CurrentNo - 1)];
    if (correct) {
        MsgLabel->setText(QStringLiteral("Верно!"));
        AttemptState = 2;
        mark = 1;
        Edit1->setEnabled(false);
        CurQuest->Given = full;
    } else {
        ++AttemptState;
        if (!IsTicket && AttemptState == 2)
            AttemptState = -2;
        else if (IsTicket && AttemptState == 1)
            AttemptState = 2;
        if (AttemptState == 1) {
            MsgLabel->setText(QStringLiteral("Неверно!\nПопробуйте еще раз."));
            Edit1->clear();
        } else {
            MsgLabel->setText(QStringLiteral("Неверно! См. ") + uiText(CurQuest->Reference));
            ValidAnsLabel->setText(uiText(CurQuest->Answer));
            ValidAnsLabel->show();
            NearValidLabel->show();
            CurQuest->Given = full;
            mark = 2;
            if (AttemptState == 2) {
                Edit1->setEnabled(false);
            } else {
                EnterValidLabel->show();
                Edit1->clear();
            }
        }
    }
    const bool fresh = AttemptState == 0;
    PrevBtn->setEnabled(fresh);
    NextBtn->setEnabled(fresh);
    NextQBtn->setEnabled(fresh);
}

// SpeedButton1Click (and Enter): judges an answer, or acknowledges a verdict and moves on to
// the next open question, or to the result page once the run is complete.
void TTrenForm::SpeedButton1Click() {
    if (Finished)
        return;
    const char mark = Marks[size_t(CurrentNo - 1)];
    if (AttemptState != 2 && AttemptState != -2 && (mark == 0 || !IsTicket)) {
        if (!Edit1->text().isEmpty() || AttemptState != 0) {
            CheckAnswer();
            return;
        }
    }
    if (AttemptState == 2)
        CurQuest->Given = AnswerText();
    if (AttemptState == -2) {
        const std::string full = AnswerText();
        const std::string typed = full.empty() ? full : full.substr(0, full.size() - 1);
        const bool confirmed =
            CurQuest->IsCorrect(typed) ||
            (!Config.Special.empty() && full.find(Config.Special) != std::string::npos);
        if (!confirmed)
            return;
    }
    if (RunComplete())
        ShowResult();
    else
        NextQBtnClick();
}

// RunComplete: every question has a verdict, or a ticket has MaxInvalid wrong answers.
bool TTrenForm::RunComplete() const {
    if (std::all_of(Marks.begin(), Marks.end(), [](char m) { return m != 0; }))
        return true;
    return IsTicket && std::count(Marks.begin(), Marks.end(), char(2)) >= Config.MaxInvalid;
}

void TTrenForm::PrevBtnClick() {
    if (Finished)
        return;
    if (AttemptState == 0) {
        CurrentNo = CurrentNo == 1 ? int(Questions.size()) : CurrentNo - 1;
        ShowQuestion(false);
    }
    SyncGrid();
}

void TTrenForm::NextBtnClick() {
    if (Finished)
        return;
    if (AttemptState == 0) {
        CurrentNo = CurrentNo == int(Questions.size()) ? 1 : CurrentNo + 1;
        ShowQuestion(false);
    }
    SyncGrid();
}

// NextQBtnClick: the next question without a verdict after the one shown; after a full cycle
// without one it stays on the question shown.
void TTrenForm::NextQBtnClick() {
    if (Finished)
        return;
    const int count = int(Questions.size());
    const int start = CurrentNo;
    do {
        CurrentNo = CurrentNo % count + 1;
    } while (Marks[size_t(CurrentNo - 1)] != 0 && CurrentNo != start);
    ShowQuestion(false);
    SyncGrid();
}

// Timer1Timer: the elapsed time with a blinking colon; past AnsTime minutes the run ends.
void TTrenForm::Timer1Timer() {
    if (Finished || !RunLoaded) {
        Timer1->stop();
        return;
    }
    const uint32_t seconds = (StationClock::instance().tickCount() - StartTick) / 1000;
    const QString minutes = QString::number(seconds / 60).rightJustified(2, QChar('0'));
    const QString rest = QString::number(seconds % 60).rightJustified(2, QChar('0'));
    ElapsedLabel->setText(minutes + (seconds % 2 == 0 ? QChar(':') : QChar(' ')) + rest);
    TotalLabel->setText(QString::number(Config.AnsTime) + QStringLiteral(":00"));
    if (int64_t(seconds) > int64_t(Config.AnsTime) * 60) {
        Timer1->stop();
        ShowResult();
    }
}
