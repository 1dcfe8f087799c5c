// The ticket dialog TForm3: the ticket number and, once unlocked, the examinee of a ticket run.
#pragma once

#include <QDialog>
#include <string>

class DropDownComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    int TabNo = -1;           // the chosen examinee's personnel number, -1 for none
    std::string ExamineeName; // Windows-1251, empty for none

    // What the confirmed dialog hands back: the ticket number in 1..999, and the chosen
    // examinee entry as the list shows it (empty for none).
    int TicketNo() const { return ticketNo_; }
    QString ExamineeEntry() const;

    void LoadExaminees();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    bool FormKeyDown(QKeyEvent* event);
    void FIOComboDropDown();
    void FIOComboChange();
    bool FIOComboKeyPress(const QString& typed);
    void RadioBtn1Click();
    void SpinEdit1Change();
    void confirm();
    void setExamineeRowVisible(bool visible);

    QStackedWidget* Notebook1 = nullptr;
    QLabel* Label2 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    DropDownComboBox* FIOCombo = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioBtn1 = nullptr;
    QRadioButton* RadioBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    int ticketNo_ = 1;
};

extern TForm3* Form3;

// The ticket number the field's text stands for: a whole number brought into 1..999, any
// other text 1.
int ticketNumberOf(const QString& text);
// The examinee's name in an entry "Surname Name Patronymic (5001)": the text before the blank
// that precedes the first "(".
QString examineeNameOf(const QString& entry);
