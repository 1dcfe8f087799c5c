// The test window TTrenForm: questions, question table, answering, result page.
#pragma once

#include "core/Bank.h"
#include "core/TestRun.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AviAnimation;
class HoverWatcher;
class QAbstractItemDelegate;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QMouseEvent;
class QPainter;
class QPushButton;
class QStackedWidget;
class QStyleOptionViewItem;
class QTableWidget;
class QTimer;
class QToolButton;
class VerticalScrollArea;
class WrapLabel;

// One class over Unit1.cpp (building, showing, a question), Unit1_grid.cpp (the question table),
// Unit1_answer.cpp (answering, keys, clock) and Unit1_result.cpp (result page, recording). The
// rules of the run are the Qt-free TestRun of core/.
class TTrenForm : public QDialog {
    Q_OBJECT
public:
    explicit TTrenForm(QWidget* parent = nullptr);
    ~TTrenForm() override;

    // Set by the caller before the window is shown modally with exec().
    QuestionList Questions;
    bool IsTicket = false;
    int TicketNo = 0;
    int TabNo = -1;
    std::string ExamineeName; // Windows-1251

    // The caller's part of running a test: fields, caption and close box. A training run on one
    // theme (DirMenuClick) leaves TicketNo and ExamineeName as they are; a ticket run names the
    // examinee entry, as the examinee list shows it, in the caption when tabNo is 0 or more.
    void setUpTraining(const Theme& theme);
    void setUpTicket(const QuestionList& ticket, int ticketNo, int tabNo,
                     const std::string& examineeName, const std::string& examineeEntry);
    // Adds or removes the close box of the window frame.
    void setCloseBox(bool present);

    // Loads every question of the run first: when one fails to load, the failure is reported
    // and the window is not shown at all (returns Rejected).
    int exec() override;

    // Sets the variant under the cursor (a global position) bold and the others regular; run
    // whenever the cursor may have entered or left a variant.
    void HoverVariants(const QPoint& cursorPos);

    // Draws one cell of the question table or of the result table.
    void GridDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index, const QTableWidget* grid) const;

    // The run as it stands: CurrentNo, AttemptState, Marks, Finished and the rules over them.
    const TestRun& testRun() const { return run_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (Unit1.cpp, Unit1_grid.cpp, Unit1_result.cpp).
    void FormCreate();
    void scaleToScreen();
    void createPages();
    void createNavigation(QWidget* page);
    void createQuestionArea(QWidget* page);
    void createVariantsPanel(QWidget* page);
    void createAnswerLine(QWidget* page);
    void createCorrectAnswerLine(QWidget* page);
    void createCloseAndClock(QWidget* page);
    void createQuestionTable(QWidget* page);
    void createResultPage(QWidget* page);
    void createResultLines();
    void createResultTable(int top);
    QRect scaled(int x, int y, int width, int height) const;
    static QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString());
    static QPushButton* makeCloseButton(QWidget* parent, const char* name, const QRect& geometry);
    static bool isEnterKey(const QKeyEvent* event);
    // Fonts of the design, in Arial, scaled with the window.
    int scaledPixels(int pixels) const;
    QFont pixelFont(int pixels, bool bold, const QString& family = QStringLiteral("Arial")) const;
    // A one-line text in the design's size, smaller where it would not fit its control.
    void setFittedText(QLabel* label, const QString& text, int designPixels);

    // Run set-up and question display (Unit1.cpp).
    bool loadRun();
    bool loadQuestions();
    void FormShow();
    void FormHide();
    bool FormCloseQuery();
    void ShowQuestion(bool ForceReload);
    void replaceVariants();
    void showAnswerField(bool answerable);
    void setMessage(const QString& text); // the message line, scrolled to its start
    void loadPicture();
    void widenWithoutPicture();
    void TestCloseBtnClick();

    // Events of the answer field and the grids, passed on to their handlers (Unit1.cpp).
    bool filterAnswerField(QEvent* event);
    bool filterGrid(QObject* watched, QEvent* event);

    // Question table (Unit1_grid.cpp).
    QAbstractItemDelegate* makeCellDelegate(QTableWidget* grid);
    void sizeGrid();
    void QNLabelClick();
    void hideGrid();
    void SyncGrid();
    void chooseGridCell(int row, int column);
    bool GridKeyDown(QKeyEvent* event);
    void GridMouseMove(QMouseEvent* event);
    void GridMouseUp(QMouseEvent* event);
    void GridExit();

    // Answering, judging and navigation (Unit1_answer.cpp).
    bool FormKeyDown(QKeyEvent* event);
    bool viewedFromResultKey(QKeyEvent* event);
    bool Edit1KeyPress(QKeyEvent* event);
    void Edit1Change();
    void Edit1Enter();
    void removeLastNumber();
    void VariantClick(QLabel* label);
    void CheckAnswer();
    void showWrongAnswer();
    void SpeedButton1Click();
    void PrevBtnClick();
    void NextBtnClick();
    void NextQBtnClick();
    void Timer1Timer();
    std::string answerText() const; // Edit1 as Windows-1251

    // Result page and recording (Unit1_result.cpp).
    void ShowResult();
    void fillResultTable();
    void RecordResult();
    bool RGridKeyDown(QKeyEvent* event);
    void RGridDblClick();
    void ResCloseBtnClick();
    void Notebook1PageChanged(int page);

    // Controls of the question page.
    QStackedWidget* Notebook1 = nullptr;
    QToolButton* QNLabel = nullptr;
    QToolButton* PrevBtn = nullptr;
    QToolButton* NextBtn = nullptr;
    QToolButton* NextQBtn = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* WasLabel = nullptr;
    QFrame* Bevel1 = nullptr;
    WrapLabel* QuestionText = nullptr; // object name "QLabel"; the member would hide the Qt class
    VerticalScrollArea* textArea_ = nullptr; // holds QuestionText, scrolls a long text
    QFrame* Bevel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    VerticalScrollArea* Panel1 = nullptr; // sunken, scrolls the variants where they do not fit
    QWidget* variantsBox_ = nullptr;      // the variants and their separators, inside Panel1
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    WrapLabel* MsgLabel = nullptr;
    VerticalScrollArea* msgArea_ = nullptr; // holds MsgLabel, scrolls a long reference
    QLabel* NearValidLabel = nullptr;
    QLabel* ValidAnsLabel = nullptr;
    QLabel* EnterValidLabel = nullptr;
    QPushButton* TestCloseBtn = nullptr;
    QLabel* ElapsedLabel = nullptr;
    QLabel* TotalLabel = nullptr;
    QTableWidget* Grid = nullptr;
    QTimer* Timer1 = nullptr;

    // Controls of the result page.
    QLabel* ResMsgLabel = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* MashLabel = nullptr;
    QLabel* BiletLabel = nullptr;
    QLabel* QCntLabel = nullptr;
    QLabel* BadCntLabel = nullptr;
    QTableWidget* RGrid = nullptr;
    AviAnimation* Animate = nullptr;
    QPushButton* ResCloseBtn = nullptr;

    // Run state.
    TestRun run_;
    std::vector<std::unique_ptr<TQuest>> quests_; // one per entry of Questions while shown
    std::vector<QLabel*> variantLabels_;          // one per variant of the question shown
    TQuest* CurQuest = nullptr;
    uint32_t StartTick = 0;
    bool runLoaded_ = false;   // every question of the run is loaded and the first one shown
    bool closingGrid_ = false; // the question table is being hidden on purpose
    double scale_ = 1.0;
    int gridColumns_ = 1;
    HoverWatcher* hover_ = nullptr;
};

extern TTrenForm* TrenForm;

// Windows-1251 text of the core as the window shows it: CR becomes a line break.
namespace trenform {
QString uiText(const std::string& cp1251);
} // namespace trenform
