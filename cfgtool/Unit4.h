// The printout progress window TProgressForm: the output file, the current step and a bar.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    // What the printout shows: the output file (or print title), the step, the bar.
    void setFileText(const QString& text);
    void setStepText(const QString& text);
    void setGauge(int maximum, int position);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* FileLabel = nullptr;
    QLabel* NumLabel = nullptr;
    QProgressBar* Gauge = nullptr;
};

extern TProgressForm* ProgressForm;
