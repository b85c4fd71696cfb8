// balance_sim: bots play many games on the game's own rules and report how hard classic play and every
// daily and journey level are. See README ("Balance simulator").
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Library.h"
#include "Report.h"
#include "Runner.h"
#include "engine/Log.h"

namespace {

using namespace balance;

// Turns a command line into batches of simulated games and writes what they gave as JSON, CSV and
// HTML. Parse fills Options, the asset library supplies the game setups, and main pairs each
// chosen setup with each strategy. RunBatches must finish before the batches are summarised, since
// the summaries and the report files are built from them. The exit code is 2 for a bad command
// line, 1 when assets, a level or the output folder fail, and 0 otherwise.
constexpr const char* kUsage =
    "usage: balance_sim --mode classic|daily|journey [--level ID | --all-levels] --games N\n"
    "                   --strategy random|greedy|lookahead[,...] --seed S --threads T --out DIR\n"
    "                   [--revive] [--assets DIR]\n"
    "  --all-levels   every daily and every journey level (the mode is then not needed)\n"
    "  daily/journey without --level plays every level of that mode\n";

// Info messages are dropped because the progress bar redraws its own line on stderr and routine
// log lines would break it up.
class ProblemsToStderr : public engine::LogSink {
  public:
    void Write(engine::LogLevel level, std::string_view text) override {
        // The text is a string_view and need not end in a null byte, so its length goes to the
        // format through the precision.
        if (level != engine::LogLevel::Info)
            std::fprintf(stderr, "%s: %.*s\n", engine::LogLevelName(level), int(text.size()), text.data());
    }
};

struct Options {
    std::string mode;
    // Empty means no filter: the levels of the chosen mode are all played.
    std::optional<int> level;
    bool allLevels = false;
    RunOptions run;
    std::vector<Strategy> strategies;
    std::string out = "balance_out";
    std::string assets = TAVRIN_BUILD_ASSETS;
    // Filled at the end of Parse from the parsed values, not copied from argv, so defaults appear
    // in it too.
    std::string command;
};

// Accepts the text only when stoll used up the whole of it: "12x" stops after 2 of 3 characters
// and gives none. Empty, non-numeric and too large text makes stoll throw, which also ends as
// none.
std::optional<long long> Number(const std::string& text) {
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used == text.size()) return value;
    } catch (...) {
    }
    return std::nullopt;
}

// Returns false both for a mistake and for --help; an empty error tells main that it was help.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own index on, so the value taken is not read again as an option. At the
        // end of the arguments it gives none and leaves the index alone.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        // Missing, malformed and out-of-range values all come back as none; both bounds are
        // allowed. The upper bounds passed below also keep the later casts to int from
        // overflowing.
        const auto number = [&](long long low, long long high) -> std::optional<long long> {
            const auto text = value();
            const auto n = text ? Number(*text) : std::nullopt;
            if (!n || *n < low || *n > high) return std::nullopt;
            return n;
        };
        if (arg == "--mode") {
            o.mode = value().value_or("");
        } else if (arg == "--level") {
            const auto n = number(1, 1'000'000'000);
            if (!n) return error = "--level needs a level identifier", false;
            o.level = static_cast<int>(*n);
        } else if (arg == "--all-levels") {
            o.allLevels = true;
        } else if (arg == "--games") {
            const auto n = number(1, 100'000'000);
            if (!n) return error = "--games needs a count of 1 or more", false;
            o.run.games = static_cast<int>(*n);
        } else if (arg == "--strategy") {
            std::stringstream names(value().value_or(""));
            std::string name;
            // Repeated --strategy options add to the list instead of replacing it, and the order
            // given is the order of the batches.
            while (std::getline(names, name, ',')) {
                const auto strategy = StrategyFromName(name);
                if (!strategy) return error = fmt::format("unknown strategy '{}'", name), false;
                o.strategies.push_back(*strategy);
            }
        } else if (arg == "--seed") {
            const auto n = number(0, (1LL << 62));
            if (!n) return error = "--seed needs a non-negative number", false;
            o.run.seed = static_cast<uint64_t>(*n);
        } else if (arg == "--threads") {
            const auto n = number(1, 256);
            if (!n) return error = "--threads needs 1 … 256", false;
            o.run.threads = static_cast<int>(*n);
        } else if (arg == "--out") {
            o.out = value().value_or("");
        } else if (arg == "--assets") {
            o.assets = value().value_or("");
        } else if (arg == "--revive") {
            o.run.revive = true;
        } else if (arg == "--help" || arg == "-h") {
            return error = "", false;
        } else {
            return error = fmt::format("unknown option '{}'", arg), false;
        }
    }
    // These checks wait until all arguments are read, so the options may come in any order.
    if (o.strategies.empty()) o.strategies.push_back(Strategy::Greedy);
    if (!o.allLevels && o.mode != "classic" && o.mode != "daily" && o.mode != "journey")
        return error = "--mode must be classic, daily or journey", false;
    if (o.mode == "classic" && o.level) return error = "classic play has no levels", false;
    if (o.out.empty()) return error = "--out needs a folder", false;
    // What decides the games, and nothing else: the summary must not change with the thread count or
    // the output folder.
    o.command = o.allLevels ? "balance_sim --all-levels" : "balance_sim --mode " + o.mode;
    if (o.level) o.command += fmt::format(" --level {}", *o.level);
    std::string names;
    // With two strategies, seed 7 and 100 games the finished text reads like "balance_sim --mode
    // daily --level 3 --games 100 --strategy greedy,random --seed 7".
    for (Strategy s : o.strategies) names += std::string(names.empty() ? "" : ",") + StrategyName(s);
    o.command += fmt::format(" --games {} --strategy {} --seed {}{}", o.run.games, names, o.run.seed,
                             o.run.revive ? " --revive" : "");
    return true;
}

bool Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

void ShowProgress(long done, long total, std::chrono::steady_clock::time_point start) {
    constexpr int kWidth = 40;
    // Scales the count to the bar's 40 cells, rounding down: 25 of 100 games fill 10. A total of
    // zero shows a full bar and avoids the division.
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "\r[%s%s] %3ld %%  %ld / %ld games  %.1f s",
                 std::string(size_t(filled), '#').c_str(), std::string(size_t(kWidth - filled), '.').c_str(),
                 total ? 100 * done / total : 100, done, total, seconds);
    // Each call starts with a carriage return and overwrites the last bar; only the final one ends
    // the line, so later output starts on a fresh one.
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "balance_sim: %s\n", error.c_str());
        // Requested help goes to stdout with exit code 0, while a usage mistake goes to stderr
        // with 2, so scripts can tell them apart.
        std::fputs(kUsage, error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    // Only what is wrong with the assets is worth a line beside the progress bar.
    engine::Log::ClearSinks();
    engine::Log::AddSink(std::make_shared<ProblemsToStderr>());
    const auto library = Library::Load(options.assets, error);
    if (!library) {
        std::fprintf(stderr, "balance_sim: %s\n", error.c_str());
        return 1;
    }

    // Points into the library's own setups, so the library has to outlive the batches and the
    // reports made from them.
    std::vector<const GameSetup*> setups;
    const auto pick = [&](const std::vector<GameSetup>& levels) {
        for (const GameSetup& setup : levels)
            if (!options.level || setup.levelId == *options.level) setups.push_back(&setup);
    };
    if (options.allLevels) {
        pick(library->daily);
        pick(library->journey);
    } else if (options.mode == "classic") {
        setups.push_back(&library->classic);
    } else {
        pick(options.mode == "daily" ? library->daily : library->journey);
    }
    if (setups.empty()) {
        std::fprintf(stderr, "balance_sim: no %s level %d\n", options.mode.c_str(),
                     options.level.value_or(0));
        return 1;
    }

    std::vector<Batch> batches;
    // Strategies vary fastest: 3 levels with 2 strategies give 6 batches, those of one level side
    // by side.
    for (const GameSetup* setup : setups)
        for (Strategy strategy : options.strategies) batches.push_back({setup, strategy, {}});
    const auto start = std::chrono::steady_clock::now();
    // Redrawing in place only makes sense on a terminal; with stderr sent to a file no progress
    // callback is set.
    if (isatty(STDERR_FILENO))
        options.run.progress = [start](long done, long total) { ShowProgress(done, total, start); };
    RunBatches(batches, library->shared, options.run);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<BatchSummary> summaries;
    for (const Batch& batch : batches) summaries.push_back(Summarise(batch));
    const RunDescription run{options.command, options.run.games, options.run.seed, options.run.revive,
                             library->dailyWinScore};
    const std::filesystem::path out(options.out);
    std::error_code made;
    // The error code keeps this from throwing. If the folder could not be made, opening the first
    // file in it fails and is reported below.
    std::filesystem::create_directories(out, made);
    if (!Write(out / "summary.json", SummaryJson(run, summaries)) ||
        !Write(out / "games.csv", GamesCsv(batches)) ||
        !Write(out / "report.html", ReportHtml(run, batches, summaries))) {
        std::fprintf(stderr, "balance_sim: cannot write into %s\n", options.out.c_str());
        return 1;
    }

    long games = 0;
    int outliers = 0;
    for (const BatchSummary& s : summaries) {
        games += s.games;
        outliers += s.outlier ? 1 : 0;
    }
    // Up to 8 batches, such as 4 levels with 2 strategies, are printed one by one; a larger run
    // prints only the closing total.
    if (summaries.size() <= 8)
        for (const BatchSummary& s : summaries)
            std::printf("%s %d %s: median %.0f, mean %.1f, p10 %.0f, p90 %.0f, max %d, win rate %s\n",
                        s.mode.c_str(), s.levelId, StrategyName(s.strategy), s.median, s.mean, s.p10, s.p90,
                        s.max, s.winRate ? fmt::format("{:.1f} %", *s.winRate * 100).c_str() : "-");
    std::printf("%ld games in %.2f s (%.0f games/s), %d outlier levels; wrote %s\n", games, seconds,
                seconds > 0 ? games / seconds : 0.0, outliers, options.out.c_str());
    return 0;
}
