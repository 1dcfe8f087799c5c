// The question table of the test window, and the drawing of its cells and the result table's.
#include "station/Unit1.h"

#include "core/ConfigUnit.h"
#include "gui/VirtualKeys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cmath>

namespace {

// Every cell of a grid is drawn by the window's GridDrawCell.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const TTrenForm* form, const QTableWidget* grid)
        : QStyledItemDelegate(const_cast<QTableWidget*>(grid)), form_(form), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        form_->GridDrawCell(painter, option, index, grid_);
    }

private:
    const TTrenForm* form_;
    const QTableWidget* grid_;
};

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kGray(128, 128, 128);

} // namespace

QAbstractItemDelegate* TTrenForm::makeCellDelegate(QTableWidget* grid) {
    return new CellDelegate(this, grid);
}

void TTrenForm::createQuestionTable(QWidget* page) {
    Grid = new QTableWidget(page);
    Grid->setObjectName("Grid");
    Grid->setFont(pixelFont(16, true));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    for (QHeaderView* header : {Grid->horizontalHeader(), Grid->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    Grid->setShowGrid(true);
    Grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    Grid->setLineWidth(1);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setFocusPolicy(Qt::ClickFocus);
    Grid->setItemDelegate(makeCellDelegate(Grid));
    Grid->viewport()->setMouseTracking(true);
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    Grid->move(scaled(8, 52, 0, 0).topLeft());
    Grid->hide();
}

// Sizing and filling: numbers row by row in a nearly square table, every cell visible.
void TTrenForm::sizeGrid() {
    const int count = int(Questions.size());
    int rows = qMax(1, int(std::sqrt(double(count))));
    int columns = count / rows;
    if (rows * columns != count)
        ++columns;
    gridColumns_ = columns;

    Grid->clear();
    Grid->setRowCount(rows);
    Grid->setColumnCount(columns);
    const QFontMetrics metrics(Grid->font());
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int number = row * columns + column + 1;
            const QString text = number <= count ? QString::number(number) : QString();
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Grid->setItem(row, column, item);
            widest = qMax(widest, metrics.horizontalAdvance(text));
        }
    }
    const int columnWidth = widest + 3;
    const int rowHeight = metrics.height() + 3;
    // A Qt section holds its cell and the grid line after it.
    for (int column = 0; column < columns; ++column)
        Grid->setColumnWidth(column, columnWidth + 1);
    for (int row = 0; row < rows; ++row)
        Grid->setRowHeight(row, rowHeight + 1);
    Grid->resize(columns * (columnWidth + 1) + 2, rows * (rowHeight + 1) + 2);
    Grid->hide();
}

// QNLabelClick: opens or closes the table; not while a verdict or a confirmation waits.
void TTrenForm::QNLabelClick() {
    if (!run_.tableMayOpen())
        return;
    if (Grid->isHidden()) {
        SyncGrid();
        Grid->show();
        Grid->raise();
        Grid->setFocus();
        return;
    }
    hideGrid();
    if (Edit1->isEnabled()) {
        Edit1->setFocus();
        Edit1Change();
    }
}

// Hides the table on purpose. A hidden widget may keep the focus when no other control can
// take it (a disabled answer field): the focus goes back to the window, whose keys then act.
void TTrenForm::hideGrid() {
    closingGrid_ = true;
    Grid->hide();
    if (Grid->hasFocus())
        Grid->clearFocus();
    closingGrid_ = false;
}

void TTrenForm::SyncGrid() {
    if (run_.CurrentNo < 1 || Grid->rowCount() == 0)
        return;
    Grid->setCurrentCell((run_.CurrentNo - 1) / gridColumns_, (run_.CurrentNo - 1) % gridColumns_);
    if (!Grid->isHidden())
        Grid->viewport()->update();
}

// A question chosen in the table: the table closes and the question is shown afresh.
void TTrenForm::chooseGridCell(int row, int column) {
    const QTableWidgetItem* item = Grid->item(row, column);
    bool isNumber = false;
    const int number = item ? item->text().toInt(&isNumber) : 0;
    if (!isNumber)
        return;
    hideGrid();
    run_.CurrentNo = number;
    ShowQuestion(false);
}

bool TTrenForm::GridKeyDown(QKeyEvent* event) {
    if (virtualkeys::shortcutMatches(Config.QTableKey, *event)) {
        if (Notebook1->currentIndex() == 0)
            QNLabelClick();
        return true;
    }
    if (isEnterKey(event)) {
        chooseGridCell(Grid->currentRow(), Grid->currentColumn());
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        QNLabelClick();
        return true;
    }
    return false;
}

void TTrenForm::GridMouseMove(QMouseEvent* event) {
    const QModelIndex index = Grid->indexAt(event->position().toPoint());
    if (index.isValid())
        Grid->setCurrentCell(index.row(), index.column());
}

void TTrenForm::GridMouseUp(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = Grid->indexAt(event->position().toPoint());
    if (index.isValid())
        chooseGridCell(index.row(), index.column());
}

// GridExit: the open table keeps the focus.
void TTrenForm::GridExit() {
    if (!Grid->isHidden() && !closingGrid_)
        Grid->setFocus();
}

// GridDrawCell: a cell in the colour of its question's verdict (white open, red wrong, green
// correct), the selected cell navy, the text centred; result rows get gray lines between them.
void TTrenForm::GridDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index, const QTableWidget* grid) const {
    const bool resultTable = grid == RGrid;
    const QString text = index.data(Qt::DisplayRole).toString();
    bool hasNumber = false;
    const int number = resultTable ? index.row() + 1 : text.toInt(&hasNumber);
    hasNumber = hasNumber || resultTable;

    QColor fill = kWhite;
    QColor textColor = kWhite;
    if (hasNumber && number >= 1 && number <= int(run_.Marks.size())) {
        switch (run_.Marks[size_t(number - 1)]) {
        case Verdict::None:
            textColor = kBlack;
            break;
        case Verdict::Wrong:
            fill = kRed;
            break;
        case Verdict::Correct:
            fill = kGreen;
            break;
        }
    }
    if (index == grid->currentIndex()) {
        fill = kNavy;
        textColor = kWhite;
    }

    const QRect cell = option.rect;
    painter->save();
    painter->setClipRect(cell);
    painter->fillRect(cell, fill);
    painter->setFont(grid->font());
    painter->setPen(textColor);
    const int textWidth = painter->fontMetrics().horizontalAdvance(text);
    const int x = cell.left() + 1 + (cell.width() - textWidth) / 2;
    painter->drawText(QRect(x, cell.top() + 2, qMax(textWidth, 1) + 1, cell.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (resultTable) {
        painter->setPen(kGray);
        if (index.row() != 0)
            painter->drawLine(cell.left(), cell.top(), cell.right(), cell.top());
        const int visualColumn = grid->horizontalHeader()->visualIndex(index.column());
        if (visualColumn != grid->columnCount() - 1)
            painter->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    }
    painter->restore();
}
