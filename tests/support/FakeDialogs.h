// Dialogs for tests: answers queued in advance, each used once, and a record of what was shown.
#pragma once

#include "gui/Dialogs.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

class FakeDialogs final : public Dialogs {
public:
    enum class Kind { Message, Confirm, OpenFile, SaveFile, Print };

    // One dialog as the code under test asked for it.
    struct Shown {
        Kind kind;
        QString text; // the message or question; the title of a file dialog; the print job
        Icon icon = Icon::Information;
        QString directory;
        QString fileName;
        QString filter;
    };

    // Reports a dialog nobody expected, or answers left unused at the end. The default
    // fails the running QtTest function; a GoogleTest passes one that calls ADD_FAILURE().
    using FailureHandler = std::function<void(const QString&)>;

    // Installs itself as the station's dialogs until destroyed.
    explicit FakeDialogs(FailureHandler onFailure = {});
    ~FakeDialogs() override;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    // The answers, in the order the dialogs are expected to come.
    void expectMessage();
    void expectConfirm(Answer answer);
    void expectOpenFile(const QString& chosenPath); // empty: the user cancels
    void expectSaveFile(const QString& chosenPath); // empty: the user cancels
    // The print dialog: the printer prints into this PDF file; empty: the user cancels.
    void expectPrint(const QString& pdfPath);

    const QList<Shown>& shown() const { return shown_; }
    QStringList messages() const; // texts of the message boxes shown, in order
    int pending() const { return static_cast<int>(answers_.size()); }

    void message(QWidget* parent, const QString& text, Icon icon) override;
    Answer confirm(QWidget* parent, const QString& text) override;
    QString openFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& fileName, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& fileName, const QString& filter) override;
    bool print(QWidget* parent, QPrinter& printer) override;

private:
    struct Queued {
        Kind kind;
        Answer answer = Answer::Cancel;
        QString path;
    };

    // Takes the next answer if it is of this kind; otherwise reports the failure.
    bool take(const Shown& shown, Queued& answer);

    FailureHandler onFailure_;
    std::deque<Queued> answers_;
    QList<Shown> shown_;
};
