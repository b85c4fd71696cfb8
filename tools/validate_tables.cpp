// Checks the four data tables (TbBox, TbDailyLevel, TbFeedbackOption, TbJourney) of an assets folder:
// every cell converts, keys are unique, orders run 1 … n per theme, rewards name badges or boxes that
// exist, targets fit their type. Prints one line per problem and exits with 1 when there is any.
//
//   validate_tables [ASSETS_DIR]
//
// Without ASSETS_DIR the folder is found as the game finds it (TAVRIN_ASSETS, beside the program, …).
#include <cstdio>

#include "csvdata/TableValidation.h"
#include "engine/Resources.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [ASSETS_DIR]\n", argv[0]);
        return 2;
    }
    if (argc == 2) engine::Resources::SetRoot(argv[1]);
    const auto root = engine::Resources::Root();
    if (!root) {
        std::fprintf(stderr, "no assets folder: pass it as the argument or set TAVRIN_ASSETS\n");
        return 2;
    }

    const auto problems = CsvData::ValidateTables();
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    if (!problems.empty()) {
        std::printf("%zu problem(s) in the tables under %s\n", problems.size(), root->c_str());
        return 1;
    }
    std::printf("tables under %s are sound\n", root->c_str());
    return 0;
}
