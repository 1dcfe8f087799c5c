// A program starter for tests: records every start instead of starting anything.
#pragma once

#include "gui/ProgramStarter.h"

#include <QList>

class FakeProgramStarter final : public ProgramStarter {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    // Installs itself as the starter in use until destroyed.
    FakeProgramStarter();
    ~FakeProgramStarter() override;
    FakeProgramStarter(const FakeProgramStarter&) = delete;
    FakeProgramStarter& operator=(const FakeProgramStarter&) = delete;

    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override;

    const QList<Start>& starts() const { return starts_; }

private:
    QList<Start> starts_;
};
