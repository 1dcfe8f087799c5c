// Recording fakes of the operating system's services: "system.ini", power and program start.
// Each installs itself while it lives, so no test writes the real "system.ini", restarts or
// switches off the machine, or starts a program.
#pragma once

#include "platform/BootShell.h"
#include "platform/Power.h"
#include "platform/ProgramStart.h"

#include <string>
#include <vector>

class FakeBootShell final : public BootShell {
public:
    FakeBootShell() { install(this); }
    ~FakeBootShell() override { install(nullptr); }
    bool write(const std::string& value) override {
        written.push_back(value);
        return true;
    }
    std::vector<std::string> written; // Windows-1251 values, in order
};

class FakePower final : public Power {
public:
    FakePower() { install(this); }
    ~FakePower() override { install(nullptr); }
    bool restart() override {
        requests.push_back("restart");
        return true;
    }
    bool switchOff() override {
        requests.push_back("switch off");
        return true;
    }
    std::vector<std::string> requests; // "restart" or "switch off", in order
};

class FakeProgramStart final : public ProgramStart {
public:
    struct Call {
        std::string program;
        std::vector<std::string> arguments;
    };
    FakeProgramStart() { install(this); }
    ~FakeProgramStart() override { install(nullptr); }
    bool start(const std::string& program, const std::vector<std::string>& arguments) override {
        calls.push_back({program, arguments});
        return true;
    }
    std::vector<Call> calls;
};
