// The configuration tool's windows on a temporary registry, with fake dialogs and program
// starts, and the moves a user makes on them.
#pragma once

#include "core/ConfigUnit.h"
#include "support/FakeDialogs.h"
#include "support/FakeDocumentOpener.h"
#include "support/FakeSystem.h"
#include "support/TempRegistry.h"

#include <QString>
#include <QWidget>
#include <QtTest>
#include <memory>

class QComboBox;

// Windows-1251 bytes of a Unicode text, and back.
std::string cp(const QString& text);
QString unicode(const std::string& text);

class ToolHarness {
public:
    ToolHarness();
    ~ToolHarness();
    ToolHarness(const ToolHarness&) = delete;
    ToolHarness& operator=(const ToolHarness&) = delete;

    FakeDialogs& dialogs() { return *dialogs_; }
    FakeProgramStart& starter() { return *starter_; }
    FakeDocumentOpener& opener() { return *opener_; }
    std::string registryText() const { return registry_->read(); }

    // Creates the windows on these arguments and shows the settings window, active.
    void start(const QStringList& arguments);
    void finish();
    bool running() const;

    // A control of the settings window, by its objectName; fails the test when missing.
    template <typename Control> Control* control(const char* name) const {
        auto* found = window()->findChild<Control*>(QString::fromLatin1(name));
        if (!found)
            QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
        return found;
    }
    QWidget* window() const;
    QString saveButtonText() const;

    // Clears the field with the keys and types text into it.
    static void retype(QWidget* field, const QString& text);
    // Types text, any characters, into the field.
    static void type(QWidget* field, const QString& text);
    // Moves the focus out of the field with Tab, as a user leaving it.
    static void leave(QWidget* field);
    static void click(QWidget* button);
    // Drops the list down and clicks the entry with this text.
    static void choose(QComboBox* combo, const QString& text);

    // Configurations in the registry, by Unicode name.
    static void store(const QString& name, const TConfig& config);
    static TConfig stored(const QString& name);
    static bool exists(const QString& name);
    // A settings record with every field set to something other than its default.
    static TConfig sample();

private:
    std::unique_ptr<TempRegistry> registry_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<FakeProgramStart> starter_;
    std::unique_ptr<FakeDocumentOpener> opener_;
    bool created_ = false;
};
