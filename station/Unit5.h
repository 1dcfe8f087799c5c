// The shutdown dialog TBootForm: how the station ends, and the password typed for it.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TBootForm : public QDialog {
    Q_OBJECT
public:
    // The choices of RadioGroup1, in their order.
    enum class Choice { Close, RestartNormal, RestartAsExam, RestartWithConfig, SwitchOff };

    explicit TBootForm(QWidget* parent = nullptr);

    Choice SelectedChoice() const;
    QString ChosenConfig() const; // the text of ThemeEdit, empty when nothing is chosen
    QString PasswordText() const; // the text of PwdEdit, kept for the whole run

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FormShow();
    void ThemeEditClick();
    void BitBtn1Click();

    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* choices_ = nullptr;
    QComboBox* ThemeEdit = nullptr;
    QLabel* PwdLabel = nullptr;
    QLineEdit* PwdEdit = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    bool shownBefore_ = false;
};

extern TBootForm* BootForm;
