// The scrambling progress window TCodeProgressForm: the current theme and the whole bank.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TCodeProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TCodeProgressForm(QWidget* parent = nullptr);

    // Puts the theme's name into CurLabel. The label wraps its lines, and a word too wide for
    // it may break anywhere, so that a long name is shown whole.
    void showTheme(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    // The window grows with the lines of a long theme name and stays centred.
    void resizeEvent(QResizeEvent* event) override;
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
