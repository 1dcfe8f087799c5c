// The test window TTrenForm: questions, question table, answering, result page.
#pragma once

#include "Quest.h"

#include <QDialog>
#include <string>

class TTrenForm : public QDialog {
    Q_OBJECT
public:
    explicit TTrenForm(QWidget* parent = nullptr);

    // Set by the caller before the window is shown modally with exec().
    QuestionList Questions;
    bool IsTicket = false;
    int TicketNo = 0;
    int TabNo = -1;
    std::string ExamineeName; // Windows-1251

    // Adds or removes the close box of the window frame.
    void SetCloseBox(bool present);
};

extern TTrenForm* TrenForm;
