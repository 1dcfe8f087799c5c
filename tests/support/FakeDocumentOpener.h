// A recording stand-in for opening documents with the desktop's applications: nothing opens.
#pragma once

#include "gui/DocumentOpener.h"

#include <QStringList>

class FakeDocumentOpener final : public DocumentOpener {
public:
    FakeDocumentOpener() { install(this); }
    ~FakeDocumentOpener() override { install(nullptr); }
    FakeDocumentOpener(const FakeDocumentOpener&) = delete;
    FakeDocumentOpener& operator=(const FakeDocumentOpener&) = delete;

    bool open(const QString& path) override {
        opened << path;
        return true;
    }
    QStringList opened; // paths, in order
};
