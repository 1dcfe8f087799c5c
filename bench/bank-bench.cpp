// vintor-bank-bench [WORK_DIR]: the question bank's speed against plain file-system tools.
// Scans a bank of 100,000 files in 200 themes (against find), loads the 5,000 questions of
// one theme (against cat) and scrambles and unscrambles 20,000 files (against cp into a new
// directory and over an earlier copy), each the
// best of three runs after a warm-up, and reports the heap taken by the loaded questions.
#include "bench/SyntheticBank.h"
#include "core/Bank.h"
#include "core/Quest.h"
#include "platform/NativePath.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 3;

// The best of kRuns timed runs after one untimed warm-up, in milliseconds; prepare runs
// untimed before each run.
double bestOf(
    const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
    prepare();
    work();
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
}

std::string qpathOf(const fs::path& directory) {
    std::string text;
    fromNativePath(directory, text);
    return text + kPathSeparator;
}

QStringList filesOf(const fs::path& directory) {
    QStringList files;
    for (const auto& entry : fs::directory_iterator(directory))
        files << QString::fromStdString(entry.path().string());
    return files;
}

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void report(const char* what, double ours, const char* tool, double theirs, double target) {
    const double ratio = ours / theirs;
    std::printf("%-34s %9.1f ms  %-8s %9.1f ms  ratio %5.2f  (target <= %.1f) %s\n", what, ours,
                tool, theirs, ratio, target, ratio <= target ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "vintor-bench";
    fs::remove_all(work);
    const fs::path scanBank = work / "scan";
    const fs::path loadTheme = work / "load" / "theme";
    const fs::path scrambleDir = work / "scramble";
    const fs::path copyDir = work / "copy";
    std::printf("Writing the synthetic banks into %s ...\n", work.string().c_str());
    writeSyntheticBank(scanBank, 200, 500);
    writeSyntheticTheme(loadTheme, 5000);
    writeSyntheticTheme(scrambleDir, 20000);

    // Theme scan of 100,000 files against find listing them.
    size_t listed = 0;
    const double scan = bestOf([&] {
        listed = 0;
        for (const Theme& theme : ScanThemes(qpathOf(scanBank)))
            listed += theme.Questions.size();
    });
    const double find =
        bestOf([&] { runTool("find", {QString::fromStdString(scanBank.string())}); });
    std::printf("Listed %zu question files.\n", listed);
    report("theme scan, 100,000 files", scan, "find", find, 1.5);

    // Loading every question of a 5,000-question theme against cat reading the same files.
    const QuestionList list = ListQuestionFiles(qpathOf(loadTheme.parent_path()), "theme");
    const QStringList loadFiles = filesOf(loadTheme);
    size_t heap = 0;
    const double load = bestOf([&] {
        const size_t before = heapInUse();
        std::vector<std::unique_ptr<TQuest>> questions;
        questions.reserve(list.size());
        for (size_t n = 1; n <= list.size(); ++n) {
            questions.push_back(std::make_unique<TQuest>());
            questions.back()->Load(list, static_cast<int>(n), true);
        }
        heap = heapInUse() - before;
    });
    const double cat = bestOf([&] { runTool("cat", loadFiles); });
    report("loading 5,000 questions", load, "cat", cat, 2.0);
    std::printf("%-34s %9.1f MB  (target < 50 MB) %s\n", "heap of the 5,000 loaded questions",
                heap / 1e6, heap < 50'000'000 ? "ok" : "MISSED");

    // Scrambling and unscrambling 20,000 files against copying them.
    std::vector<std::string> scrambleFiles;
    for (const auto& entry : fs::directory_iterator(scrambleDir)) {
        std::string path;
        fromNativePath(entry.path(), path);
        scrambleFiles.push_back(path);
    }
    int direction = 1;
    auto convertAll = [&] {
        for (const std::string& path : scrambleFiles)
            ScrambleFile(path, direction);
    };
    // Each timed run converts in one direction; the runs alternate so that every run works.
    std::vector<double> scrambleTimes, unscrambleTimes;
    for (int i = 0; i <= 2 * kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        convertAll();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (i > 0)
            (direction == 1 ? scrambleTimes : unscrambleTimes).push_back(ms);
        direction = -direction;
    }
    const double copy = bestOf(
        [&] {
            runTool("cp", {"-r", QString::fromStdString(scrambleDir.string()),
                           QString::fromStdString(copyDir.string())});
        },
        [&] { fs::remove_all(copyDir); });
    // The same copy over the files of an earlier copy. A rewrite in place replaces existing
    // files, which some file systems (ext4 flushes a file that replaces another) make far
    // slower than creating new ones; this baseline pays that cost too.
    runTool("cp", {"-r", QString::fromStdString(scrambleDir.string()),
                   QString::fromStdString(copyDir.string())});
    const double copyOver = bestOf([&] {
        runTool("cp", {"-r", QString::fromStdString((scrambleDir / ".").string()),
                       QString::fromStdString(copyDir.string())});
    });
    const double scramble = *std::min_element(scrambleTimes.begin(), scrambleTimes.end());
    const double unscramble = *std::min_element(unscrambleTimes.begin(), unscrambleTimes.end());
    report("scrambling 20,000 files", scramble, "cp", copy, 3.0);
    report("unscrambling 20,000 files", unscramble, "cp", copy, 3.0);
    report("scrambling 20,000 files", scramble, "cp over", copyOver, 3.0);
    report("unscrambling 20,000 files", unscramble, "cp over", copyOver, 3.0);

    fs::remove_all(work);
    return 0;
}
