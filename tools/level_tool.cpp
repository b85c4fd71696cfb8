// The level tool: turns the readable level files (assets/levels/src/*.json, one level each with its
// authoring name) into the enciphered level table and back, and checks a table before it ships.
//
//   level_tool encode [--assets DIR] [--plain] -o AllLevels.txt <dir | file.json>...
//   level_tool decode [--plain] -o <dir> AllLevels.txt
//   level_tool validate [--assets DIR] [--plain] <AllLevels.txt | dir | file.json>...
//
// encode refuses to write a table that fails validation. --plain reads or writes the table without the
// cipher (for looking at it; the game always reads it enciphered).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/levels/LevelData.h"
#include "game/levels/LevelValidation.h"
#include "orvane/localdata/SimpleEncrypt.h"

namespace fs = std::filesystem;
using Tavrin::LevelCatalogues;
using Tavrin::LevelData;
using Tavrin::LevelValidation;
using Tavrin::ReadableLevel;

namespace {

// Converts levels between one-per-file JSON and a table with one record per line, and checks them.
// Encoding and validating share one path: LoadInputs gathers levels and load errors, Validate adds
// the rule problems, and Report prints them and sets the exit code. Encoding writes its table only
// after that path comes back with no problem. Decoding goes straight from LoadTable to the files
// without validation, so a table with bad records can still be opened up.
struct Options {
    std::string command;
    std::string assets;
    std::string output;
    bool plain = false;
    std::vector<std::string> inputs;
};

// Gives 2, so a wrong call can be told from a failed check or write, which give 1.
int Usage() {
    std::cerr << "usage:\n"
                 "  level_tool encode [--assets DIR] [--plain] -o AllLevels.txt <dir | file.json>...\n"
                 "  level_tool decode [--plain] -o <dir> AllLevels.txt\n"
                 "  level_tool validate [--assets DIR] [--plain] <AllLevels.txt | dir | file.json>...\n";
    return 2;
}

// False means the file could not be opened. An empty file still counts as read and gives an empty
// text, which is left to the parser to judge.
bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Writes next to the target and renames, so an interrupted build never leaves half a table behind.
bool WriteFileAtomically(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    // Appends to the file name, giving "AllLevels.txt.tmp" in the same folder. Staying in that
    // folder keeps the rename within one file system, where it can replace the target in one step.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Flushing here brings out a write error, such as a full disk, while the old target is
        // still untouched. The block then closes the file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// Entry i of names describes entry i of levels, so the loaders push to both or to neither. Input
// that fails to load leaves only an error.
struct Loaded {
    std::vector<LevelData> levels;
    std::vector<std::string> names;
    std::vector<std::string> errors;
};

// Decides by the extension alone and by exact case; any other file is read as a single readable
// level.
bool IsTable(const fs::path& path) {
    return path.extension() == ".txt";
}

void LoadReadable(const fs::path& path, Loaded& loaded) {
    std::string text;
    if (!ReadFile(path, text)) {
        loaded.errors.push_back(path.string() + ": cannot be read");
        return;
    }
    std::string why;
    auto readable = ReadableLevel::Parse(text, &why);
    if (!readable) {
        loaded.errors.push_back(path.string() + ": " + why);
        return;
    }
    // The label joins the file name and the authoring name, as in "12.json (unnamed)" when the
    // level has none, so a problem can be traced to its file.
    loaded.names.push_back(fmt::format("{} ({})", path.filename().string(),
                                       readable->LevelName.empty() ? "unnamed" : readable->LevelName));
    loaded.levels.push_back(std::move(readable->level));
}

void LoadTable(const fs::path& path, bool plain, Loaded& loaded) {
    std::string text;
    if (!ReadFile(path, text)) {
        loaded.errors.push_back(path.string() + ": cannot be read");
        return;
    }
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Files with Windows line ends leave a carriage return after getline; it is removed so
        // that it does not reach the decryption or make a blank line look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string json = plain ? line : Orvane::Toolkits::SimpleEncrypt::DecryptStr(line);
        auto level = LevelData::Parse(json);
        if (!level) {
            loaded.errors.push_back(fmt::format("{} line {}: no level record ({})", path.string(), number,
                                                json.empty() ? "not Base64 or empty" : "not a level object"));
            // One bad record does not end the load, so a single run reports all of them.
            continue;
        }
        loaded.names.push_back(fmt::format("line {}", number));
        loaded.levels.push_back(std::move(*level));
    }
}

Loaded LoadInputs(const std::vector<std::string>& inputs, bool plain) {
    Loaded loaded;
    for (const std::string& input : inputs) {
        const fs::path path(input);
        if (fs::is_directory(path)) {
            std::vector<fs::path> files;
            // Looks only at the folder itself, not at folders within it.
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file() && entry.path().extension() == ".json")
                    files.push_back(entry.path());
            // Directory iteration has no set order, so sorting keeps messages the same between
            // runs. The order is by text: "10.json" comes before "2.json".
            std::sort(files.begin(), files.end());
            for (const auto& file : files) LoadReadable(file, loaded);
        } else if (IsTable(path)) {
            LoadTable(path, plain, loaded);
        } else {
            LoadReadable(path, loaded);
        }
    }
    return loaded;
}

// Returns the problems that must stop an encode, load errors first. Notes about the catalogues go
// straight to stderr and do not count as problems.
std::vector<std::string> Validate(const Loaded& loaded, const std::string& assets, bool withRule) {
    std::vector<std::string> notes;
    LevelCatalogues catalogues;
    if (!assets.empty()) {
        catalogues = LevelCatalogues::FromAssets(assets, &notes);
    } else {
        notes.push_back("no --assets folder: codes checked by range only, shapes not checked");
    }
    for (const std::string& note : notes) std::cerr << "note: " << note << "\n";

    std::vector<std::string> problems = loaded.errors;
    for (std::string& p : LevelValidation::ValidateTable(loaded.levels, loaded.names, catalogues))
        problems.push_back(std::move(p));
    if (withRule && !assets.empty()) {
        std::string text;
        if (ReadFile(fs::path(assets) / "config" / "GameConfig.json", text)) {
            // The false argument turns exceptions off: broken JSON comes back as a discarded
            // value, which the next check turns into a problem.
            auto json = nlohmann::json::parse(text, nullptr, false);
            if (json.is_discarded() || !json.is_object()) {
                problems.push_back("GameConfig.json: not a JSON object");
            } else {
                for (std::string& p : LevelValidation::ValidateShapeRule(json, catalogues))
                    problems.push_back("GameConfig.json: " + p);
            }
        }
    }
    return problems;
}

// The level count covers only levels that loaded, so a file that failed to parse adds to the
// problems but not to the levels.
int Report(const std::vector<std::string>& problems, std::size_t levelCount) {
    for (const std::string& p : problems) std::cerr << "error: " << p << "\n";
    if (!problems.empty()) {
        std::cerr << problems.size() << " problem(s) in " << levelCount << " level(s)\n";
        return 1;
    }
    return 0;
}

int Encode(const Options& options) {
    if (options.output.empty() || options.inputs.empty()) return Usage();
    Loaded loaded = LoadInputs(options.inputs, options.plain);
    // Returning here leaves an existing table at the output path as it was.
    if (int rc = Report(Validate(loaded, options.assets, true), loaded.levels.size()); rc != 0) return rc;

    // One line per level, by identifier, so the table is the same whatever order the files come in.
    std::vector<const LevelData*> order;
    // Sorting pointers avoids moving whole levels about, but loaded.levels must not grow or shrink
    // while they are in use.
    for (const auto& level : loaded.levels) order.push_back(&level);
    std::sort(order.begin(), order.end(),
              [](const LevelData* a, const LevelData* b) { return a->LevelID < b->LevelID; });
    std::string table;
    for (const LevelData* level : order) {
        const std::string json = level->ToJsonText();
        table += options.plain ? json : Orvane::Toolkits::SimpleEncrypt::EncryptStr(json);
        // The newline is what separates records when LoadTable reads the table back.
        table += '\n';
    }
    if (!WriteFileAtomically(options.output, table)) {
        std::cerr << "error: cannot write " << options.output << "\n";
        return 1;
    }
    std::cout << "wrote " << order.size() << " levels to " << options.output << "\n";
    return 0;
}

int Decode(const Options& options) {
    if (options.output.empty() || options.inputs.size() != 1) return Usage();
    Loaded loaded;
    LoadTable(options.inputs.front(), options.plain, loaded);
    // Unreadable records are only warnings here: the other levels are still written, and the exit
    // code of 1 at the end tells that some were skipped.
    for (const std::string& e : loaded.errors) std::cerr << "warning: " << e << " (skipped)\n";
    std::error_code ec;
    fs::create_directories(options.output, ec);
    int written = 0;
    for (const LevelData& level : loaded.levels) {
        // Encoding writes only the level data, so the authoring name cannot be recovered and one
        // is made from the identifier, such as "Level 7" in 7.json.
        ReadableLevel readable{fmt::format("Level {}", level.LevelID), level};
        const fs::path file = fs::path(options.output) / fmt::format("{}.json", level.LevelID);
        if (!WriteFileAtomically(file, readable.ToText())) {
            std::cerr << "error: cannot write " << file.string() << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "wrote " << written << " level files to " << options.output << "\n";
    return loaded.errors.empty() ? 0 : 1;
}

// Runs the same loading and checks as Encode but writes no file.
int ValidateCommand(const Options& options) {
    if (options.inputs.empty()) return Usage();
    Loaded loaded = LoadInputs(options.inputs, options.plain);
    const int rc = Report(Validate(loaded, options.assets, true), loaded.levels.size());
    if (rc == 0) std::cout << loaded.levels.size() << " levels, no problems\n";
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    Options options;
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An -o or --assets with nothing after it fails this test, falls through to the dash check
        // below and ends in the usage text.
        if ((arg == "--assets" || arg == "-o") && i + 1 < argc) {
            (arg == "-o" ? options.output : options.assets) = argv[++i];
        } else if (arg == "--plain") {
            options.plain = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            options.inputs.push_back(arg);
        }
    }
    if (options.command == "encode") return Encode(options);
    if (options.command == "decode") return Decode(options);
    if (options.command == "validate") return ValidateCommand(options);
    return Usage();
}
