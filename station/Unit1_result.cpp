// The result page of the test window and the recording of a ticket's result.
#include "station/Unit1.h"

#include "core/ConfigUnit.h"
#include "db/Database.h"
#include "gui/Dialogs.h"
#include "gui/FitText.h"
#include "station/AviAnimation.h"
#include "station/StationClock.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <exception>

using namespace trenform;

namespace {

// The header row of the result table: button face, black text centred as in the cells.
class ResultHeader : public QHeaderView {
public:
    explicit ResultHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Stores the height that sizeHint reports and calls updateGeometry so the table asks for the
    // new hint; fillResultTable sets it to the font's line height plus 3 so the header row matches
    // the body rows.
    void setRowHeight(int height) {
        rowHeight_ = height;
        updateGeometry();
    }
    // Keeps the base width and replaces only the height, so the header height follows setRowHeight
    // rather than the style's default.
    QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), rowHeight_); }

protected:
    // The section is clipped first, so a heading wider than its section cannot spill into its
    // neighbours; save and restore keep the clip, pen and font from reaching the next section
    // painted with the same painter.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const QString text = model()->headerData(logicalIndex, orientation()).toString();
        painter->save();
        painter->setClipRect(rect);
        painter->fillRect(rect, palette().color(QPalette::Button));
        painter->setPen(Qt::black);
        painter->setFont(font());
        const int textWidth = painter->fontMetrics().horizontalAdvance(text);
        // Centred by hand: for a 100-pixel section at left 0 holding 60-pixel text, x is 0 + 1 +
        // 20 = 21; the text is then drawn left-aligned in a box one pixel wider than itself, two
        // pixels below the top.
        const int x = rect.left() + 1 + (rect.width() - textWidth) / 2;
        painter->drawText(QRect(x, rect.top() + 2, textWidth + 1, rect.height()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    int rowHeight_ = 20;
};

// Shown in place of an empty given answer, and also measured when the third column's width is set,
// so that it fits without widening the column.
const QString kNoAnswer = QStringLiteral("без ответа");

} // namespace

// Panel2 is created before createResultLines, because every caption, value label and the answer
// table are placed on it; the clip and the close button go on it afterwards.
void TTrenForm::createResultPage(QWidget* page) {
    ResMsgLabel = makeLabel(page, "ResMsgLabel");
    ResMsgLabel->setAlignment(Qt::AlignCenter);
    ResMsgLabel->setFont(pixelFont(64, true));
    ResMsgLabel->setGeometry(scaled(0, 4, 792, 80));

    Panel2 = new QFrame(page);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(scaled(0, 88, 792, 457));
    createResultLines();

    // The clip sits at the top right of the panel, to the right of the value labels, which end at
    // x 550 in unscaled units.
    Animate = new AviAnimation(Panel2);
    Animate->setObjectName("Animate");
    Animate->setBackgroundColor(QColor(192, 192, 192));
    Animate->setGeometry(scaled(580, 16, 180, 180));

    ResCloseBtn = makeCloseButton(Panel2, "ResCloseBtn", scaled(664, 409, 112, 32));
    connect(ResCloseBtn, &QPushButton::clicked, this, &TTrenForm::ResCloseBtnClick);
}

// Examinee, ticket, number of questions and errors, each after its caption; then the heading
// and the table of answers.
void TTrenForm::createResultLines() {
    const QFont valueFont = pixelFont(16, true);
    const QFont captionFont = pixelFont(14, false);
    struct Line {
        const char* caption;
        const char* captionName;
        QLabel** value;
        const char* valueName;
        bool blue;
    };
    // Each entry writes the label it creates through its member pointer, so MashLabel, BiletLabel,
    // QCntLabel and BadCntLabel exist only after this loop has run; blue marks the examinee and
    // ticket values.
    const Line lines[] = {
        {"Машинист:", "Label3", &MashLabel, "MashLabel", true},
        {"Билет №:", "Label4", &BiletLabel, "BiletLabel", true},
        {"Вопросов:", "Label5", &QCntLabel, "QCntLabel", false},
        {"Неверно:", "Label8", &BadCntLabel, "BadCntLabel", false},
    };
    // Rows start at 12 and step by 30, so the four lines sit at 12, 42, 72 and 102 and y leaves
    // the loop at 132; the heading then goes at 136 and the table at 164, in unscaled units.
    int y = 12;
    for (const Line& line : lines) {
        QLabel* caption = makeLabel(Panel2, line.captionName, QString::fromUtf8(line.caption));
        caption->setFont(captionFont);
        caption->setGeometry(scaled(16, y, 110, 24));
        fitText(caption, scaledPixels(14));
        QLabel* value = makeLabel(Panel2, line.valueName);
        value->setFont(valueFont);
        value->setGeometry(scaled(130, y, 420, 24));
        if (line.blue) {
            QPalette palette = value->palette();
            palette.setColor(QPalette::WindowText, Qt::blue);
            value->setPalette(palette);
        }
        *line.value = value;
        y += 30;
    }
    QLabel* heading = makeLabel(Panel2, "Label7", QStringLiteral("Результаты ответов на вопросы:"));
    heading->setFont(captionFont);
    heading->setGeometry(scaled(16, y + 4, 400, 24));
    fitText(heading, scaledPixels(14));
    createResultTable(y + 32);
}

void TTrenForm::createResultTable(int top) {
    RGrid = new QTableWidget(Panel2);
    RGrid->setObjectName("RGrid");
    // The header is replaced before anything else is set; fillResultTable later casts
    // horizontalHeader back to ResultHeader and relies on this.
    RGrid->setHorizontalHeader(new ResultHeader(RGrid));
    RGrid->setFont(pixelFont(11, true));
    RGrid->verticalHeader()->hide();
    RGrid->horizontalHeader()->setSectionsMovable(true);
    // A minimum of 1 lets columns be as narrow as their headings, and Fixed keeps the widths that
    // fillResultTable sets from being changed by dragging.
    for (QHeaderView* header : {RGrid->horizontalHeader(), RGrid->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    RGrid->setShowGrid(false);
    RGrid->setFrameShape(QFrame::NoFrame);
    RGrid->setFocusPolicy(Qt::ClickFocus);
    RGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    RGrid->setItemDelegate(makeCellDelegate(RGrid));
    // Filters on the table and on its viewport let the window see both key events and mouse events
    // of the table.
    RGrid->installEventFilter(this);
    RGrid->viewport()->installEventFilter(this);
    // The height is the panel's 457 less the top and a 16-pixel bottom margin; with top 164 that
    // is 277 before scaling.
    RGrid->setGeometry(scaled(16, top, 500, 457 - top - 16));
}

// ShowResult: the verdict, its clip and the table of answers; the page is on screen before a
// ticket with an examinee is recorded.
void TTrenForm::ShowResult() {
    // Finished is set further down, so a second call for the same run, or a call before a run is
    // loaded, does nothing.
    if (!runLoaded_ || run_.Finished)
        return;
    // Stopping the timer first keeps the time from running on while the result page is shown.
    Timer1->stop();
    if (!Grid->isHidden()) // the time may run out while the question table is open
        hideGrid();
    const int errors = run_.ErrorCount();
    const bool passed = run_.passed(Config.MaxForValid);
    // The headline keeps its 64 pixels where it fits the page's width, and is smaller elsewhere.
    if (IsTicket)
        setFittedText(ResMsgLabel,
                      passed ? QStringLiteral("Билет сдан") : QStringLiteral("Билет не сдан"), 64);
    else
        setFittedText(ResMsgLabel,
                      passed ? QStringLiteral("Ошибок не допущено")
                             : QStringLiteral("Были допущены ошибки"),
                      64);
    // The clip is chosen by name, RIGHT for a pass and WRONG otherwise, and starts at once.
    Animate->open(passed ? QStringLiteral("RIGHT") : QStringLiteral("WRONG"));
    Animate->play();

    fillResultTable();
    // A negative TabNo means there is no examinee, and the line is left empty.
    setFittedText(MashLabel,
                  TabNo < 0 ? QString()
                            : uiText(ExamineeName) + QStringLiteral(" (Таб.№ ") +
                                  QString::number(TabNo) + QStringLiteral(")"),
                  16);
    setFittedText(BiletLabel, QString::number(TicketNo), 16);
    setFittedText(QCntLabel, QString::number(Questions.size()), 16);
    setFittedText(BadCntLabel, QString::number(errors), 16);

    Notebook1->setCurrentIndex(1);
    // Set before recording, so a call to ShowResult made while the database work or its dialogs
    // run returns at the guard.
    run_.Finished = true;
    repaint();
    if (TabNo != -1)
        RecordResult();
}

// The result table: number, correct answer and given answer of every question; the columns
// are as wide as their headings, the answers do not widen them.
void TTrenForm::fillResultTable() {
    const QFontMetrics metrics(RGrid->font());
    const QStringList headings{QStringLiteral(" Вопрос "), QStringLiteral(" Правильный ответ "),
                               QStringLiteral(" Ваш ответ ")};
    const int count = int(Questions.size());
    // clear drops both the items and the header labels, so the labels are set again after the
    // counts.
    RGrid->clear();
    RGrid->setColumnCount(3);
    RGrid->setRowCount(count);
    RGrid->setHorizontalHeaderLabels(headings);
    // Each column gets its heading's width plus 3; the third column also takes the width of
    // kNoAnswer when that is wider, so every given answer shown there fits.
    const int widths[3] = {
        metrics.horizontalAdvance(headings[0]) + 3, metrics.horizontalAdvance(headings[1]) + 3,
        qMax(metrics.horizontalAdvance(headings[2]), metrics.horizontalAdvance(kNoAnswer)) + 3};
    for (int column = 0; column < 3; ++column)
        RGrid->setColumnWidth(column, widths[column]);
    // One height, the font's line height plus 3, is used for every row, for the header and as the
    // default section size.
    const int rowHeight = metrics.height() + 3;
    for (int i = 0; i < count; ++i) {
        // Rows follow Questions by index and read quests_ at the same index, so quests_ must hold
        // at least Questions.size() entries.
        const TQuest& quest = *quests_[size_t(i)];
        const QString given = quest.Given.empty() ? kNoAnswer : uiText(quest.Given);
        const QString texts[3] = {QString::number(i + 1), uiText(quest.Answer), given};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // Without Qt::ItemIsEditable the cells can be selected but not edited.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            RGrid->setItem(i, column, item);
        }
        RGrid->setRowHeight(i, rowHeight);
    }
    static_cast<ResultHeader*>(RGrid->horizontalHeader())->setRowHeight(rowHeight);
    RGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The scroll bar's extent is added so that a vertical scroll bar, which appears only when
    // needed, does not cover the third column; the height is kept.
    RGrid->resize(widths[0] + widths[1] + widths[2] +
                      RGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                  RGrid->height());
    // Selecting the first cell lets Enter open question 1 at once.
    RGrid->setCurrentCell(0, 0);
}

// RecordResult: the rows of the run model, each posted before the next is begun. A table that
// cannot be opened is reported, and so is the failed row after it.
void TTrenForm::RecordResult() {
    const QString tableName = uiText(Config.ResTable);
    // "mash" is the data source that the main window registers at start-up and removes when it is
    // torn down.
    DbTable table(QStringLiteral("mash"), tableName);
    try {
        table.open();
    } catch (const DbError& error) {
        Dialogs::instance().message(
            this,
            QStringLiteral("Невозможно открыть или создать таблицу [") + tableName +
                QStringLiteral("]\nиз-за следующей ошибки:\n\n") + error.message(),
            Dialogs::Icon::Error);
    }

    // The date is read once, so every row of this result carries the same date.
    const QDate today = StationClock::instance().today();
    QString failure;
    try {
        for (const ResultRow& row :
             run_.resultRows(Questions, Config.QPath, TabNo, TicketNo, Config.MaxForValid)) {
            DbFields fields{{QStringLiteral("Таб N"), row.TabNo},
                            {QStringLiteral("Дата"), today},
                            {QStringLiteral("Билет"), row.TicketNo},
                            {QStringLiteral("Сдал"), row.Passed},
                            {QStringLiteral("Тип"), row.Type}};
            // The question field is added only for rows that carry a question.
            if (row.Question)
                fields.emplace_back(QStringLiteral("Вопрос"), uiText(*row.Question));
            table.appendRow(fields);
        }
    } catch (const DbError& error) {
        // The first exception ends the loop; its message is kept and shown in a single dialog
        // after the loop.
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isNull())
        Dialogs::instance().message(
            this,
            QStringLiteral("Невозможно добавить информацию в базу данных!\nиз-за следующей "
                           "ошибки:\n\n") +
                failure,
            Dialogs::Icon::Error);
    // Reached on both paths, so the table is closed whether or not a row failed.
    table.close();
}

bool TTrenForm::RGridKeyDown(QKeyEvent* event) {
    // Enter opens the selected question and Esc closes the test window; true tells the caller that
    // the key was handled.
    if (isEnterKey(event)) {
        RGridDblClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// A question looked at again from the result page: shown read-only, with no control focused
// so that the window's keys lead back.
void TTrenForm::RGridDblClick() {
    const int row = RGrid->currentRow();
    // currentRow is -1 when no cell is current, and a row past the end of quests_ is ignored as
    // well.
    if (row < 0 || row >= int(quests_.size()))
        return;
    // CurrentNo counts from 1, so the table row is raised by one.
    run_.CurrentNo = row + 1;
    ShowQuestion(false);
    // The question is prepared first, then its page is shown.
    Notebook1->setCurrentIndex(0);
    // Only focus that lies inside this window is cleared.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
}

void TTrenForm::ResCloseBtnClick() {
    close();
}

void TTrenForm::Notebook1PageChanged(int page) {
    // Focusing the table on the result page sends keys to it, where Enter and Esc are handled.
    if (page == 1)
        RGrid->setFocus();
}
