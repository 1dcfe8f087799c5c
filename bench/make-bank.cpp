// vintor-make-bank DIR [THEMES [QUESTIONS_PER_THEME]]: writes a synthetic question bank.
#include "bench/SyntheticBank.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

// Takes the bank directory and optional theme and per-theme counts, 200 and 500 by default; atoi
// gives 0 for non-numbers. Usage errors return 2, a failed write prints its message and returns 1.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: vintor-make-bank DIR [THEMES [QUESTIONS_PER_THEME]]\n");
        return 2;
    }
    const int themes = argc > 2 ? std::atoi(argv[2]) : 200;
    const int perTheme = argc > 3 ? std::atoi(argv[3]) : 500;
    try {
        writeSyntheticBank(argv[1], themes, perTheme);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%d themes of %d questions in %s\n", themes, perTheme, argv[1]);
    return 0;
}
