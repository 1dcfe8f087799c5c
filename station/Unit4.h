// The password dialog TPasswordDlg: closes confirmed only with the configuration's password.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    void accept() override; // refused unless the field holds the password

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

extern TPasswordDlg* PasswordDlg;
