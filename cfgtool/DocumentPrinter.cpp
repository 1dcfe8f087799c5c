/*
 * Turns a RichDocument into a QTextDocument and prints it page by page. fillTextDocument converts
 * each paragraph's Windows-1251 font name and text and applies its size and weight. printDocument
 * lays that text out at the printer's resolution with a page size equal to the printable area,
 * then paints each page-sized band of the layout onto its own printer page.
 */
#include "cfgtool/DocumentPrinter.h"

#include "core/RichDocument.h"
#include "gui/TextConvert.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

void fillTextDocument(const RichDocument& document, QTextDocument& text) {
    text.clear();
    QTextCursor cursor(&text);
    // The cleared document already holds one empty block, so the first paragraph fills it and only
    // later paragraphs insert a new block; otherwise the text would begin with a blank line.
    bool first = true;
    for (const Paragraph& paragraph : document.paragraphs()) {
        QTextCharFormat format;
        format.setFontFamilies({fromCp1251(paragraph.format.font)});
        format.setFontPointSize(paragraph.format.size);
        format.setFontWeight(paragraph.format.bold ? QFont::Bold : QFont::Normal);
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), format);
        first = false;
        // Set on the block as well, so the block itself carries the paragraph's font even when its
        // text is empty.
        cursor.setBlockCharFormat(format);
        cursor.insertText(fromCp1251(paragraph.text), format);
    }
}

bool printDocument(const RichDocument& document, QPrinter& printer) {
    // The whole printable area: no margins beyond those the printer cannot print on.
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    QTextDocument text;
    // Laid out at the printer's resolution so that font sizes agree with the pixel area passed to
    // setPageSize.
    text.documentLayout()->setPaintDevice(&printer);
    fillTextDocument(document, text);
    QTextFrameFormat frame = text.rootFrame()->frameFormat();
    // With no root frame margin the text starts at the top-left corner of the printable area.
    frame.setMargin(0);
    text.rootFrame()->setFrameFormat(frame);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    text.setPageSize(area.size());

    const int pages = text.pageCount();
    for (int page = 0; page < pages; ++page) {
        // Every page after the first needs newPage; if it fails, printing stops with false.
        if (page > 0 && !printer.newPage())
            return false;
        // Page n shows the band of the layout from n × height to (n + 1) × height. With a
        // 3000-pixel page, page 2 starts at 6000, and the translate moves that band to the top of
        // the sheet.
        const QRectF slice(0, page * area.height(), area.width(), area.height());
        painter.save();
        painter.translate(0, -slice.top());
        text.drawContents(&painter, slice);
        painter.restore();
    }
    return painter.end();
}
