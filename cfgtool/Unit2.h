// The scrambling progress window TCodeProgressForm: the current theme and the whole bank.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TCodeProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TCodeProgressForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    // Esc and closing from outside do nothing: the command that shows the window hides it.
    void reject() override {}

private:
    friend class TForm1; // the scrambling command fills in the progress

    QLabel* Label1 = nullptr;
    QLabel* CurLabel = nullptr;
    QProgressBar* CurGauge = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* AllLabel = nullptr;
    QProgressBar* AllGauge = nullptr;
};

extern TCodeProgressForm* CodeProgressForm;
