// The password dialog TPasswordDlg.
#pragma once

#include <QDialog>

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);
};

extern TPasswordDlg* PasswordDlg;
