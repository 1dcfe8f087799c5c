// The result page of the test window and the recording of a ticket's result.
#include "station/Unit1.h"

#include "core/ConfigUnit.h"
#include "db/Database.h"
#include "gui/Dialogs.h"
#include "platform/NativePath.h"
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
#include <algorithm>
#include <exception>
#include <filesystem>

using namespace trenform;

namespace {

// The header row of the result table: button face, black text centred as in the cells.
class ResultHeader : public QHeaderView {
public:
    explicit ResultHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    void setRowHeight(int height) {
        rowHeight_ = height;
        updateGeometry();
    }
    QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), rowHeight_); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const QString text = model()->headerData(logicalIndex, orientation()).toString();
        painter->save();
        painter->setClipRect(rect);
        painter->fillRect(rect, palette().color(QPalette::Button));
        painter->setPen(Qt::black);
        painter->setFont(font());
        const int textWidth = painter->fontMetrics().horizontalAdvance(text);
        const int x = rect.left() + 1 + (rect.width() - textWidth) / 2;
        painter->drawText(QRect(x, rect.top() + 2, textWidth + 1, rect.height()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    int rowHeight_ = 20;
};

const QString kNoAnswer = QStringLiteral("без ответа");

// A question's file on disk below the question directory: the theme directory and the file
// name. The file's path comes back absolute and normalised, so the directory is compared in
// that form too; a relative QPath would otherwise cut the wrong characters off.
std::string questionBelowQPath(const std::string& entry) {
    const std::string file = UnpadQuestPath(entry);
    std::string directory;
    if (fromNativePath(std::filesystem::absolute(toNativePath(Config.QPath)).lexically_normal(),
                       directory)) {
        if (!directory.empty() && directory.back() != kPathSeparator)
            directory += kPathSeparator;
        if (file.size() > directory.size() && file.compare(0, directory.size(), directory) == 0)
            return file.substr(directory.size());
    }
    return file.size() > Config.QPath.size() ? file.substr(Config.QPath.size()) : file;
}

} // namespace

void TTrenForm::CreateResultPage(QWidget* page) {
    ResMsgLabel = MakeLabel(page, "ResMsgLabel");
    ResMsgLabel->setAlignment(Qt::AlignCenter);
    ResMsgLabel->setFont(PixelFont(64, true, QStringLiteral("Arial")));
    ResMsgLabel->setGeometry(Scaled(0, 4, 792, 80));

    Panel2 = new QFrame(page);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(Scaled(0, 88, 792, 457));

    const QFont valueFont = PixelFont(16, true);
    const QFont captionFont = PixelFont(14, false);
    struct Line {
        const char* caption;
        const char* captionName;
        QLabel** value;
        const char* valueName;
        bool blue;
    };
    const Line lines[] = {
        {"Машинист:", "Label3", &MashLabel, "MashLabel", true},
        {"Билет №:", "Label4", &BiletLabel, "BiletLabel", true},
        {"Вопросов:", "Label5", &QCntLabel, "QCntLabel", false},
        {"Неверно:", "Label8", &BadCntLabel, "BadCntLabel", false},
    };
    int y = 12;
    for (const Line& line : lines) {
        QLabel* caption = MakeLabel(Panel2, line.captionName, QString::fromUtf8(line.caption));
        caption->setFont(captionFont);
        caption->setGeometry(Scaled(16, y, 110, 24));
        QLabel* value = MakeLabel(Panel2, line.valueName);
        value->setFont(valueFont);
        value->setGeometry(Scaled(130, y, 420, 24));
        if (line.blue) {
            QPalette palette = value->palette();
            palette.setColor(QPalette::WindowText, Qt::blue);
            value->setPalette(palette);
        }
        *line.value = value;
        y += 30;
    }
    QLabel* heading = MakeLabel(Panel2, "Label7", QStringLiteral("Результаты ответов на вопросы:"));
    heading->setFont(captionFont);
    heading->setGeometry(Scaled(16, y + 4, 400, 24));

    RGrid = new QTableWidget(Panel2);
    RGrid->setObjectName("RGrid");
    RGrid->setHorizontalHeader(new ResultHeader(RGrid));
    RGrid->setFont(PixelFont(11, true));
    RGrid->verticalHeader()->hide();
    RGrid->horizontalHeader()->setSectionsMovable(true);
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
    RGrid->setItemDelegate(MakeCellDelegate(RGrid));
    RGrid->installEventFilter(this);
    RGrid->viewport()->installEventFilter(this);
    RGrid->setGeometry(Scaled(16, y + 32, 500, 457 - (y + 32) - 16));

    Animate = new AviAnimation(Panel2);
    Animate->setObjectName("Animate");
    Animate->setBackgroundColor(QColor(192, 192, 192));
    Animate->setGeometry(Scaled(580, 16, 180, 180));

    ResCloseBtn = new QPushButton(QStringLiteral("Закрыть"), Panel2);
    ResCloseBtn->setObjectName("ResCloseBtn");
    ResCloseBtn->setAutoDefault(false);
    ResCloseBtn->setFocusPolicy(Qt::NoFocus);
    ResCloseBtn->setGeometry(Scaled(664, 409, 112, 32));
    connect(ResCloseBtn, &QPushButton::clicked, this, &TTrenForm::ResCloseBtnClick);
}

// ErrorCount: questions not answered correctly, those left without an answer included.
int TTrenForm::errorCount() const {
    return int(std::count_if(Marks.begin(), Marks.end(), [](char m) { return m != 1; }));
}

// ShowResult: the verdict, its clip and the table of answers; the page is on screen before a
// ticket with an examinee is recorded.
void TTrenForm::ShowResult() {
    if (!RunLoaded || Finished)
        return;
    Timer1->stop();
    if (!Grid->isHidden()) // the time may run out while the question table is open
        HideGrid();
    const int errors = errorCount();
    bool good = false;
    if (IsTicket) {
        good = errors <= Config.MaxForValid;
        ResMsgLabel->setText(good ? QStringLiteral("Билет сдан") : QStringLiteral("Билет не сдан"));
    } else {
        good = errors == 0;
        ResMsgLabel->setText(good ? QStringLiteral("Ошибок не допущено")
                                  : QStringLiteral("Были допущены ошибки"));
    }
    Animate->open(good ? QStringLiteral("RIGHT") : QStringLiteral("WRONG"));
    Animate->play();

    FillResultTable();
    MashLabel->setText(TabNo < 0 ? QString()
                                 : uiText(ExamineeName) + QStringLiteral(" (Таб.№ ") +
                                       QString::number(TabNo) + QStringLiteral(")"));
    BiletLabel->setText(QString::number(TicketNo));
    QCntLabel->setText(QString::number(Questions.size()));
    BadCntLabel->setText(QString::number(errors));

    Notebook1->setCurrentIndex(1);
    Finished = true;
    repaint();
    if (TabNo != -1)
        RecordResult();
}

// The result table: number, correct answer and given answer of every question; the columns
// are as wide as their headings, the answers do not widen them.
void TTrenForm::FillResultTable() {
    const QFontMetrics metrics(RGrid->font());
    const QStringList headings{QStringLiteral(" Вопрос "), QStringLiteral(" Правильный ответ "),
                               QStringLiteral(" Ваш ответ ")};
    const int count = int(Questions.size());
    RGrid->clear();
    RGrid->setColumnCount(3);
    RGrid->setRowCount(count);
    RGrid->setHorizontalHeaderLabels(headings);
    const int widths[3] = {
        metrics.horizontalAdvance(headings[0]) + 3, metrics.horizontalAdvance(headings[1]) + 3,
        qMax(metrics.horizontalAdvance(headings[2]), metrics.horizontalAdvance(kNoAnswer)) + 3};
    for (int column = 0; column < 3; ++column)
        RGrid->setColumnWidth(column, widths[column]);
    const int rowHeight = metrics.height() + 3;
    for (int i = 0; i < count; ++i) {
        const TQuest& quest = *Quests[size_t(i)];
        const QString given = quest.Given.empty() ? kNoAnswer : uiText(quest.Given);
        const QString texts[3] = {QString::number(i + 1), uiText(quest.Answer), given};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            RGrid->setItem(i, column, item);
        }
        RGrid->setRowHeight(i, rowHeight);
    }
    static_cast<ResultHeader*>(RGrid->horizontalHeader())->setRowHeight(rowHeight);
    RGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    RGrid->resize(widths[0] + widths[1] + widths[2] +
                      RGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                  RGrid->height());
    RGrid->setCurrentCell(0, 0);
}

// TypeCode: 3, 4 or 5 when the question directory's path holds the digit 1, 2 or 3, else 1.
int TTrenForm::TypeCode() const {
    const std::string path =
        Config.QPath.empty() ? std::string() : Config.QPath.substr(0, Config.QPath.size() - 1);
    if (path.find('1') != std::string::npos)
        return 3;
    if (path.find('2') != std::string::npos)
        return 4;
    if (path.find('3') != std::string::npos)
        return 5;
    return 1;
}

// RecordResult: one row per wrongly answered question, or a single row without a question when
// there is none. A table that cannot be opened is reported, and so is the failed row after it.
void TTrenForm::RecordResult() {
    const QString tableName = uiText(Config.ResTable);
    DbTable table(QStringLiteral("mash"), tableName);
    int type = 0;
    try {
        table.open();
        type = TypeCode();
    } catch (const DbError& error) {
        Dialogs::instance().message(
            this,
            QStringLiteral("Невозможно открыть или создать таблицу [") + tableName +
                QStringLiteral("]\nиз-за следующей ошибки:\n\n") + error.message(),
            Dialogs::Icon::Error);
    }

    const DbFields common{{QStringLiteral("Таб N"), TabNo},
                          {QStringLiteral("Дата"), StationClock::instance().today()},
                          {QStringLiteral("Билет"), TicketNo},
                          {QStringLiteral("Сдал"), errorCount() <= Config.MaxForValid},
                          {QStringLiteral("Тип"), type}};
    QString failure;
    try {
        bool anyWrong = false;
        for (size_t i = 0; i < Marks.size(); ++i) {
            if (Marks[i] != 2)
                continue;
            anyWrong = true;
            DbFields row = common;
            row.emplace_back(QStringLiteral("Вопрос"), uiText(questionBelowQPath(Questions[i])));
            table.appendRow(row);
        }
        if (!anyWrong)
            table.appendRow(common);
    } catch (const DbError& error) {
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
    table.close();
}

bool TTrenForm::RGridKeyDown(QKeyEvent* event) {
    if (IsEnterKey(event)) {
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
    if (row < 0 || row >= int(Quests.size()))
        return;
    CurrentNo = row + 1;
    ShowQuestion(false);
    Notebook1->setCurrentIndex(0);
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
}

void TTrenForm::ResCloseBtnClick() {
    close();
}

void TTrenForm::Notebook1PageChanged(int page) {
    if (page == 1)
        RGrid->setFocus();
}
