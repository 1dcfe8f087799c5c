// Start-up and idle benchmark of the station: time to the shown main window on a large bank,
// and processor time while idle with the main window and with the test window shown.
// Run it through bench/station_bench.sh, which starts it under a headless X server.
#include "bench/SyntheticBank.h"
#include "core/ConfigUnit.h"
#include "station/StationWindows.h"
#include "station/Unit1.h"
#include "station/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

constexpr int kThemes = 200;
constexpr int kQuestionsPerTheme = 500; // 100,000 questions in all
constexpr int kIdleMilliseconds = 10000;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Seconds since the kernel started this process, loading of the program and its libraries
// included (the start time is counted in clock ticks since boot).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (starttime) counts from the field after the parenthesised command name.
    std::size_t pos = text.rfind(')');
    for (int field = 2; field < 22 && pos != std::string::npos; ++field)
        pos = text.find(' ', pos + 1);
    const double startTicks = std::stod(text.substr(pos + 1));
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = double(boot.tv_sec) + double(boot.tv_nsec) / 1e9;
    return now - startTicks / double(sysconf(_SC_CLK_TCK));
}

// Processor share of one core while the event loop runs undisturbed for kIdleMilliseconds.
double idleCpuPercent() {
    QEventLoop loop;
    QTimer::singleShot(kIdleMilliseconds, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    loop.exec();
    return 100.0 * (processCpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
}

void settle() {
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}

bool report(const char* what, double value, const char* unit, double target) {
    const bool met = value < target;
    std::printf("%-40s %8.3f %s (target under %g %s) %s\n", what, value, unit, target, unit,
                met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: station_bench BANK_DIRECTORY (made when missing)\n");
        return 2;
    }
    const std::filesystem::path bank = std::filesystem::absolute(argv[1]);
    if (!std::filesystem::exists(bank / "null.bmp"))
        writeSyntheticBank(bank, kThemes, kQuestionsPerTheme);
    // A registry store of its own beside the bank: never the real configuration.
    setenv("VINTOR_REGISTRY", (bank / "registry.reg").c_str(), 1);

    ConfigName = "StationBench";
    TConfig config;
    config.QPath = bank.string() + "/";
    config.DBAlias = (bank / "bench.sqlite").string();
    SaveConfig(config);

    // From here on, what the station does when it starts.
    const double setupDone = secondsSinceProcessStart();
    createStationWindows({"StationBench"});
    MainForm->show();
    bool exposed = false;
    QEventLoop waitShown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (MainForm->windowHandle() && MainForm->windowHandle()->isExposed()) {
            exposed = true;
            waitShown.quit();
        }
    });
    poll.start(0);
    waitShown.exec();
    poll.stop();
    const double shown = secondsSinceProcessStart();
    if (!exposed || MainForm->Themes.size() != size_t(kThemes)) {
        std::fprintf(stderr, "the station did not start on the bank\n");
        return 1;
    }

    bool met = true;
    std::printf("bank: %d themes, %d questions\n", kThemes, kThemes * kQuestionsPerTheme);
    std::printf("%-40s %8.3f s\n", "program loading and bench set-up", setupDone);
    met &= report("start to shown main window", shown, "s", 1.0);

    settle();
    met &= report("idle, main window", idleCpuPercent(), "% of a core", 1.0);

    // A training run on the first theme, as a click in the theme menu starts it.
    double trainingIdle = -1;
    MainForm->BuildThemeMenu([](QAction* item) { MainForm->DirMenuClick(item); });
    QTimer::singleShot(0, [&] {
        settle();
        if (TrenForm->isVisible())
            trainingIdle = idleCpuPercent();
        TrenForm->done(QDialog::Rejected);
    });
    MainForm->findChild<QMenu*>("DirMenu")->actions().at(2)->trigger();
    if (trainingIdle < 0) {
        std::fprintf(stderr, "the test window did not open\n");
        return 1;
    }
    met &= report("idle, test window", trainingIdle, "% of a core", 1.0);

    destroyStationWindows();
    return met ? 0 : 1;
}
