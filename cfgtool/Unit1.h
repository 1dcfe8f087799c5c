// The settings window TForm1: one configuration's settings, and creating, copying, switching
// and deleting configurations.
#pragma once

#include "core/Bank.h"
#include "core/RichDocument.h"

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>

class DropDownCombo;
class HotKeyField;
class PaintBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class SpinEdit;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // arguments: the command line without the program name; the first names the configuration.
    explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    ThemeList Themes; // filled by ScanThemes
    // State of the question printout, kept for the whole run.
    QMenu* PrintMenu = nullptr;
    bool WithVariants = true;
    bool WithAnswers = false;
    bool WithReferences = false;
    bool WithFileNames = false;
    int OutputAction = 2;
    bool Modified = false;       // the window holds edits that are not saved
    bool PasswordEdited = false; // the password field was edited in this run

    void ScanThemes();
    QuestionList ListQuestionFiles(const std::string& theme) const;

    void SetModified(bool value);
    // True when the caller may go on: nothing to save, saved, or not to be saved.
    bool QuerySave();
    // Copies the fields into Config and saves it. False, after a message, when a field holds
    // text that the configuration cannot keep or the registry refuses the change.
    bool StoreSettings();
    void RestartWithConfig();

    void Edit1Change();
    void SpecEditChange();
    void PassEditChange();
    void CfgNameComboClick();
    void CfgNameComboExit();
    void Button1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void TablesSelDrop(DropDownCombo* target);
    // Converts the whole bank in place: EnBtn scrambles it, DeBtn unscrambles it.
    void EnDeBtnClick(QObject* Sender);
    // Converts the files of theme p of Themes and advances the progress window.
    void CodeTheme(int p, int direction);
    void PaintBox1Paint(QPainter& painter);
    // True when the key is consumed (Esc).
    bool FormKeyDown(QKeyEvent* event);

    // The question printout (Unit1_print.cpp).
    void Button4Click();
    void ShowPrintMenu();
    void BuildPrintMenu();
    void PrintOptionClick(int number); // 1 to 4 the options, 5 the action
    void PrintThemeClick(int index);   // the theme's index in Themes
    void AddQuestion(int N);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FormCreate(const QStringList& arguments);
    void FillConfigList();
    void FillFields();
    void FormDestroy();
    // Ends the run and starts the program again on the configuration name.
    void restartOn(const QString& name);
    void showError(const QString& text);
    // The Windows-1251 form of a field's text; false, after a message naming the field, when
    // the text has a character that Windows-1251 lacks.
    bool settingText(const QString& field, const QString& text, std::string& bytes);
    void printRichEdit(const QString& theme);

    RichDocument RichEdit;             // the printout being assembled
    QuestionList printQuestions_;      // the printed theme's questions
    std::optional<TQuest> printQuest_; // loaded with each question in turn

    PaintBox* PaintBox1 = nullptr;
    DropDownCombo* CfgNameCombo = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* SpecEdit = nullptr;
    HotKeyField* HotKey1 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    SpinEdit* SpinEdit2 = nullptr;
    QLineEdit* PassEdit = nullptr;
    SpinEdit* TimeEdit = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    DropDownCombo* Edit3 = nullptr;
    DropDownCombo* Edit4 = nullptr;
    QPushButton* EnBtn = nullptr;
    QPushButton* DeBtn = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QFont sideBarFont_;
    bool configLoaded_ = false;
    bool centred_ = false;
    bool closing_ = false;
};

extern TForm1* Form1;
