/*
 * Each dialog call first records what was asked, then take matches it against the front of a queue
 * of expected answers by kind. An empty queue or a wrong kind is reported through the failure
 * handler, and the queue is left untouched. The destructor uninstalls the fake and reports any
 * answers that were never used.
 */
#include "support/FakeDialogs.h"

#include <QPrinter>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

QString kindName(FakeDialogs::Kind kind) {
    switch (kind) {
    case FakeDialogs::Kind::Message:
        return QStringLiteral("message box");
    case FakeDialogs::Kind::Confirm:
        return QStringLiteral("confirmation box");
    case FakeDialogs::Kind::OpenFile:
        return QStringLiteral("open dialog");
    case FakeDialogs::Kind::SaveFile:
        return QStringLiteral("save dialog");
    case FakeDialogs::Kind::Print:
        return QStringLiteral("print dialog");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// Fails the running QtTest function; outside one there is nobody to tell, so stop loudly.
void failQtTest(const QString& what) {
    // Non-null only while a QtTest function runs.
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        return;
    }
    std::fprintf(stderr, "FakeDialogs: %s\n", qPrintable(what));
    std::abort();
}

} // namespace

// An empty handler is replaced by failQtTest.
FakeDialogs::FakeDialogs(FailureHandler onFailure)
    : onFailure_(onFailure ? std::move(onFailure) : FailureHandler(failQtTest)) {
    Dialogs::install(this);
}

FakeDialogs::~FakeDialogs() {
    Dialogs::install(nullptr);
    // Two leftover answers with a Confirm first give "2 queued answer(s) never used; the next was
    // for a confirmation box".
    if (!answers_.empty())
        onFailure_(QStringLiteral("%1 queued answer(s) never used; the next was for a %2")
                       .arg(answers_.size())
                       .arg(kindName(answers_.front().kind)));
}

void FakeDialogs::expectMessage() {
    // The Cancel answer is only filler, since message returns nothing.
    answers_.push_back({Kind::Message, Answer::Cancel, {}});
}

void FakeDialogs::expectConfirm(Answer answer) {
    answers_.push_back({Kind::Confirm, answer, {}});
}

void FakeDialogs::expectOpenFile(const QString& chosenPath) {
    answers_.push_back({Kind::OpenFile, Answer::Cancel, chosenPath});
}

void FakeDialogs::expectSaveFile(const QString& chosenPath) {
    answers_.push_back({Kind::SaveFile, Answer::Cancel, chosenPath});
}

void FakeDialogs::expectPrint(const QString& pdfPath) {
    answers_.push_back({Kind::Print, Answer::Cancel, pdfPath});
}

QStringList FakeDialogs::messages() const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Message)
            texts << s.text;
    return texts;
}

bool FakeDialogs::take(const Shown& shown, Queued& answer) {
    // Recorded before checking, so shown() also lists unexpected dialogs.
    shown_.append(shown);
    if (answers_.empty()) {
        onFailure_(QStringLiteral("unexpected %1: %2").arg(kindName(shown.kind), shown.text));
        return false;
    }
    // On a mismatch the expected answer stays at the front, so later dialogs are still compared
    // against it.
    if (answers_.front().kind != shown.kind) {
        onFailure_(QStringLiteral("a %1 came where a %2 was expected: %3")
                       .arg(kindName(shown.kind), kindName(answers_.front().kind), shown.text));
        return false;
    }
    answer = answers_.front();
    answers_.pop_front();
    return true;
}

void FakeDialogs::message(QWidget*, const QString& text, Icon icon) {
    Queued answer;
    take({Kind::Message, text, icon, {}, {}, {}}, answer);
}

Dialogs::Answer FakeDialogs::confirm(QWidget*, const QString& text) {
    Queued answer;
    // An unexpected question is answered with Cancel, the answer that changes nothing.
    return take({Kind::Confirm, text, Icon::Information, {}, {}, {}}, answer) ? answer.answer
                                                                              : Answer::Cancel;
}

QString FakeDialogs::openFile(QWidget*, const QString& title, const QString& directory,
                              const QString& fileName, const QString& filter) {
    Queued answer;
    take({Kind::OpenFile, title, Icon::Information, directory, fileName, filter}, answer);
    // When take fails, answer keeps its empty path, so the code under test sees a cancelled
    // dialog.
    return answer.path;
}

QString FakeDialogs::saveFile(QWidget*, const QString& title, const QString& directory,
                              const QString& fileName, const QString& filter) {
    Queued answer;
    take({Kind::SaveFile, title, Icon::Information, directory, fileName, filter}, answer);
    return answer.path;
}

bool FakeDialogs::print(QWidget*, QPrinter& printer) {
    Queued answer;
    // The printer is changed only when an answer with a path is taken; otherwise the print counts
    // as cancelled.
    if (!take({Kind::Print, printer.docName(), Icon::Information, {}, {}, {}}, answer) ||
        answer.path.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer.path);
    return true;
}
