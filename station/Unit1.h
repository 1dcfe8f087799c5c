// The test window TTrenForm: questions, question table, answering, result page.
#pragma once

#include "core/Quest.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AviAnimation;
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

    // Adds or removes the close box of the window frame.
    void SetCloseBox(bool present);

    // Loads every question of the run first: when one fails to load, the failure is reported
    // and the window is not shown at all (returns Rejected).
    int exec() override;

    // Sets the variant under the mouse cursor bold and the others regular.
    void HoverVariants();

    // Draws one cell of the question table or of the result table.
    void GridDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index, const QTableWidget* grid) const;

    // The run as it stands, for the caller and for tests.
    int currentNo() const { return CurrentNo; }
    int attemptState() const { return AttemptState; }
    const std::string& marks() const { return Marks; } // 0 no verdict, 1 correct, 2 wrong
    bool finished() const { return Finished; }
    int errorCount() const;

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
    void CreateQuestionPage(QWidget* page);
    void CreateQuestionTable(QWidget* page);
    void CreateResultPage(QWidget* page);
    QRect Scaled(int x, int y, int width, int height) const;
    static QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = QString());
    static bool IsEnterKey(const QKeyEvent* event);
    QFont PixelFont(int pixels, bool bold, const QString& family = QString()) const;

    // Run set-up and question display (Unit1.cpp).
    bool LoadRun();
    void FormShow();
    void FormHide();
    bool FormCloseQuery();
    void ShowQuestion(bool ForceReload);
    void LoadPicture();
    void WidenWithoutPicture();
    void SetHoveredVariant(QLabel* hovered);
    void TestCloseBtnClick();

    // Question table (Unit1_grid.cpp).
    QAbstractItemDelegate* MakeCellDelegate(QTableWidget* grid);
    void SizeGrid();
    void QNLabelClick();
    void HideGrid();
    void SyncGrid();
    void ChooseGridCell(int row, int column);
    bool GridKeyDown(QKeyEvent* event);
    void GridMouseMove(QMouseEvent* event);
    void GridMouseUp(QMouseEvent* event);
    void GridExit();

    // Answering, judging and navigation (Unit1_answer.cpp).
    bool FormKeyDown(QKeyEvent* event);
    bool Edit1KeyPress(QKeyEvent* event);
    void Edit1Change();
    void Edit1Enter();
    void RemoveLastNumber();
    void VariantClick(QLabel* label);
    void CheckAnswer();
    void SpeedButton1Click();
    bool RunComplete() const;
    void PrevBtnClick();
    void NextBtnClick();
    void NextQBtnClick();
    void Timer1Timer();
    std::string AnswerText() const; // Edit1 as Windows-1251

    // Result page and recording (Unit1_result.cpp).
    void ShowResult();
    void FillResultTable();
    void RecordResult();
    int TypeCode() const;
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
    QLabel* QuestionText = nullptr; // object name "QLabel"; the member would hide the Qt class
    QFrame* Bevel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* MsgLabel = nullptr;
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
    std::vector<std::unique_ptr<TQuest>> Quests; // one per entry of Questions while shown
    std::vector<QLabel*> VariantLabels;          // one per variant of the question shown
    TQuest* CurQuest = nullptr;
    int CurrentNo = 0;
    int AttemptState = 0;
    std::string Marks;
    uint32_t StartTick = 0;
    bool Finished = false;
    bool RunLoaded = false;   // every question of the run is loaded and the first one shown
    bool ClosingGrid = false; // the question table is being hidden on purpose
    double Scale = 1.0;
    int GridColumns = 1;
};

extern TTrenForm* TrenForm;

// Windows-1251 text of the core as the window shows it (CR becomes a line break), and back.
namespace trenform {
QString uiText(const std::string& cp1251);
QString uiPath(const std::string& cp1251Path); // a question-bank path as a file name of the OS
} // namespace trenform
