// Opening a saved document with the application the desktop associates with its kind.
#pragma once

#include "platform/Replaceable.h"

#include <QString>

class DocumentOpener : public Replaceable<DocumentOpener> {
public:
    virtual ~DocumentOpener() = default;
    // Opens the file; false when no application took it.
    virtual bool open(const QString& path) = 0;

    static DocumentOpener& system();
};
