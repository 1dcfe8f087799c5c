// Restarting and switching off the computer.
#pragma once

#include "platform/Replaceable.h"

class Power : public Replaceable<Power> {
public:
    virtual ~Power() = default;
    // Ask the system to restart or to switch off; false when the request was refused.
    virtual bool restart() = 0;
    virtual bool switchOff() = 0;

    static Power& system();
};
