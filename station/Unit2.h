// The main window TMainForm: start-up, theme menu for training, About page and colour effects.
#pragma once

#include "core/Bank.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

class ClickLabel;
class HoverWatcher;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;

// The application's title, also the main window's caption on its menu page.
extern const char* const kApplicationTitle;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // arguments: the command line without the program name; the first names the configuration.
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainForm() override;

    ThemeList Themes;               // sorted themes, each with its question list
    std::string QuestionsPerTicket; // one character per theme: its share of a ticket
    int LightPair = 1;              // the pair of About lines the next timer tick lights
    int NoteIndex = 1;              // the message the next click on the contact line shows

    // True when start-up was abandoned (the question directory was not chosen): the program
    // ends without showing this window.
    bool endRequested() const { return endRequested_; }

    using MenuHandler = std::function<void(QAction* item)>;
    void BuildThemeMenu(const MenuHandler& handler);
    void HighlightIfHovered(QPushButton* button, const QPoint& cursorPos);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void DirMenuClick(QAction* item);
    void Timer1Timer();
    void Label1Click();
    void Label9Click();
    void Notebook1PageChanged(int page);
    // Returns true when the key is swallowed (Esc).
    bool FormKeyDown(QKeyEvent* event);

    // Whether closing the main window ends the program, after the shutdown dialog when a
    // password is set; carries out the chosen way to end.
    bool FormClose();
    // Writes the shell entry of "system.ini" and asks the system to restart.
    static void SetBootShell(const std::string& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    QWidget* createMenuPage();
    QWidget* createAboutPage();
    void createCreditLine();
    void FormCreate(const QStringList& arguments);
    bool findQuestionDirectory();
    void registerDataSource();
    void FormDestroy();
    void showError(const QString& text);
    void drawStartsIfNeeded();
    std::string stationCommandLine() const;
    void restartWithConfig(const QString& name);
    void highlightMenuButtons(const QPoint& cursorPos);

    QStackedWidget* Notebook1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Image1 = nullptr;
    QList<QLabel*> aboutLines_; // Label2..Label9, top to bottom
    ClickLabel* Label9 = nullptr;
    ClickLabel* Label1 = nullptr;
    QFrame* Panel1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* DirMenu = nullptr;

    HoverWatcher* hover_ = nullptr;
    QStringList arguments_; // the command line without the program name
    bool endRequested_ = false;
    bool destroyed_ = false; // FormDestroy has run
    bool configLoaded_ = false;
};

extern TMainForm* MainForm;
