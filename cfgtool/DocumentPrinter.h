// Printing a RichDocument over the whole printable area of each page.
#pragma once

class QPrinter;
class QTextDocument;
class RichDocument;

// The document's paragraphs with their fonts, sizes and weights, ready to lay out.
void fillTextDocument(const RichDocument& document, QTextDocument& text);
// Prints page after page until the text ends, without margins of its own. False when the
// printer could not be started.
bool printDocument(const RichDocument& document, QPrinter& printer);
