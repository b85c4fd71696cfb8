/*
 * Loads the identifier lists of the configuration, reads and prints levels in their readable form,
 * and checks levels and the shape rule against those lists. LevelCatalogues::FromAssets supplies
 * the lists, and a list left unset switches off its check. ValidateTable runs ValidateLevel on
 * each level and prefixes the findings with a label. Problems are collected as text rather than
 * thrown, so one run can report many; ValidateLevel stops early only when the board size or the
 * length of Blocks makes the later indexing meaningless.
 */
#include "game/levels/LevelValidation.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "configs/ShapeRandomRule.h"

namespace Tavrin {

namespace {

// Must stay equal to the array length of LevelCatalogues::layerPictures. A position in kThemeKeys
// is the kind taken from the tens of an obstacle code, so reordering the keys would compare codes
// with the wrong theme: code 23 is kind 2, chainTheme, with 3 layers.
constexpr int kObstacleKinds = 6;
constexpr const char* kThemeKeys[kObstacleKinds] = {"iceTheme",    "timboTheme", "chainTheme",
                                                    "bubbleTheme", "netTheme",   "leafTheme"};

// A file that can't be opened, is malformed or holds something other than an object gives nullopt.
// Parsing runs with exceptions off, so bad JSON comes back as a discarded value.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    return document;
}

// An absent list gives nullopt, which switches the check off, while an empty array gives an empty
// set, against which every identifier fails. Entries without an integer `key` are passed over.
std::optional<std::set<int>> IdsOf(const nlohmann::json& record, const char* list, const char* key) {
    const auto it = record.find(list);
    if (it == record.end() || !it->is_array()) return std::nullopt;
    std::set<int> ids;
    for (const auto& entry : *it) {
        if (entry.is_object() && entry.contains(key) && entry[key].is_number_integer())
            ids.insert(entry[key].get<int>());
    }
    return ids;
}

// Rows and columns count from 0: index 13 on a side of 8 is row 1 column 5.
std::string Cell(int index, int side) {
    return fmt::format("row {} column {}", index / side, index % side);
}

}  // namespace

// The three files are read independently, so one that fails leaves only its own lists unset.
// `notes` may be null, in which case the messages are dropped.
LevelCatalogues LevelCatalogues::FromAssets(const std::string& assetsRoot, std::vector<std::string>* notes) {
    LevelCatalogues catalogues;
    const auto note = [notes](std::string text) {
        if (notes) notes->push_back(std::move(text));
    };
    const std::string config = assetsRoot + "/config/";

    if (auto blocks = ReadJsonFile(config + "BlocksConfig.json")) {
        catalogues.colourBlockIds = IdsOf(*blocks, "blockCfgs", "Id");
        catalogues.itemBlockIds = IdsOf(*blocks, "blockItems", "Id");
    } else {
        note("BlocksConfig not found: block codes checked by range only (1-10 colour, 11+ item)");
    }
    if (auto shapes = ReadJsonFile(config + "ShapesConfig.json")) {
        catalogues.shapeIds = IdsOf(*shapes, "Shapes", "blockID");
    } else {
        note("ShapesConfig not found: shape identifiers not checked");
    }
    if (auto themes = ReadJsonFile(config + "ThemesConfig.json")) {
        // Counts start at 0, so a theme without a lockImages array has no pictures and any layer
        // of its kind is reported later: code 41 fails if netTheme lacks the list.
        std::array<int, kObstacleKinds> layers{};
        for (int kind = 0; kind < kObstacleKinds; ++kind) {
            const auto theme = themes->find(kThemeKeys[kind]);
            if (theme != themes->end() && theme->is_object() && theme->contains("lockImages") &&
                (*theme)["lockImages"].is_array())
                layers[static_cast<std::size_t>(kind)] = static_cast<int>((*theme)["lockImages"].size());
        }
        catalogues.layerPictures = layers;
    } else {
        note("ThemesConfig not found: obstacle layers checked by range only (1-9)");
    }
    return catalogues;
}

std::optional<ReadableLevel> ReadableLevel::Parse(std::string_view text, std::string* error) {
    // Lets each refusal be a single return that also records its reason. `error` may be null and
    // is not written on success.
    const auto fail = [error](std::string why) -> std::optional<ReadableLevel> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return fail("not JSON");
    if (!json.is_object()) return fail("not a JSON object");
    auto level = LevelData::FromJson(json);
    if (!level)
        return fail(
            "not a level: needs an integer LevelID, an integer array Blocks, integer arrays elsewhere");
    ReadableLevel readable;
    readable.level = std::move(*level);
    // A missing name leaves LevelName empty, but a null or numeric one refuses the whole level.
    if (const auto name = json.find("LevelName"); name != json.end()) {
        if (!name->is_string()) return fail("LevelName is not a text");
        readable.LevelName = name->get<std::string>();
    }
    return readable;
}

// Assembles the text by hand so that a board row takes one line. BoardSize closes the fixed head
// without a comma, and each later member brings its own leading comma, so absent arrays leave no
// stray separator.
std::string ReadableLevel::ToText() const {
    const int side = level.RowWidth();
    const auto grid = [side](const std::vector<int>& values) {
        // All numbers are right-aligned to the widest one in the same array, which keeps columns
        // straight: with 0, 7 and 12 the width is 2.
        int width = 1;
        for (int v : values) width = std::max(width, static_cast<int>(std::to_string(v).size()));
        std::string out = "[\n";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i % static_cast<std::size_t>(side) == 0) out += "    ";
            out += fmt::format("{:>{}}", values[i], width);
            // After the last cell of a row the separator breaks the line. On a side of 8, index 7
            // is followed by a comma and newline, and index 8 then starts with the indent.
            if (i + 1 < values.size()) out += (i + 1) % static_cast<std::size_t>(side) == 0 ? ",\n" : ", ";
        }
        return out + "\n  ]";
    };
    const auto inlineList = [](const std::vector<int>& values) {
        std::string out = "[";
        for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
        return out + "]";
    };
    std::string out = "{\n";
    // The name passes through the JSON library so that quotes and backslashes in it are escaped.
    out += "  \"LevelName\": " + nlohmann::json(LevelName).dump() + ",\n";
    out += fmt::format("  \"LevelID\": {},\n  \"BoardSize\": {}", level.LevelID, level.BoardSize);
    if (level.Pops) out += ",\n  \"Pops\": " + grid(*level.Pops);
    out += ",\n  \"Blocks\": " + grid(level.Blocks);
    if (level.Ices) out += ",\n  \"Ices\": " + grid(*level.Ices);
    if (level.Shapes) out += ",\n  \"Shapes\": " + inlineList(*level.Shapes);
    return out + "\n}\n";
}

std::vector<std::string> LevelValidation::ValidateLevel(const LevelData& level,
                                                        const LevelCatalogues& catalogues) {
    std::vector<std::string> problems;
    const auto problem = [&](std::string text) { problems.push_back(std::move(text)); };

    // Everything below depends on the side length, so an unknown size ends the checks here.
    if (!IsBoardSizeCode(level.BoardSize) || !HasBoardLayout(level.Size())) {
        problem(fmt::format("BoardSize {} has no board layout (8, 10, or the older 0, 1)", level.BoardSize));
        return problems;
    }
    const int side = level.RowWidth();
    const std::size_t cells = static_cast<std::size_t>(side * side);
    // The later loops index Blocks up to `cells` without further tests, so a wrong length also
    // ends the checks. Wrong lengths of Ices and Pops are only reported.
    if (level.Blocks.size() != cells) {
        problem(fmt::format("Blocks has {} entries, a {}x{} board needs {}", level.Blocks.size(), side, side,
                            cells));
        return problems;
    }
    if (level.Ices && level.Ices->size() != cells)
        problem(fmt::format("Ices has {} entries, needs {}", level.Ices->size(), cells));
    if (level.Pops && level.Pops->size() != cells)
        problem(fmt::format("Pops has {} entries, needs {}", level.Pops->size(), cells));

    for (std::size_t i = 0; i < cells; ++i) {
        const int v = level.Blocks[i];
        const int index = static_cast<int>(i);
        if (v == 0) continue;
        if (v < 0) {
            problem(fmt::format("block code {} at {} is negative", v, Cell(index, side)));
        } else if (v <= 10) {
            if (catalogues.colourBlockIds && !catalogues.colourBlockIds->count(v))
                problem(fmt::format("colour block {} at {} is not in BlocksConfig", v, Cell(index, side)));
        } else if (catalogues.itemBlockIds && !catalogues.itemBlockIds->count(v)) {
            problem(fmt::format("item block {} at {} is not in BlocksConfig", v, Cell(index, side)));
        }
    }

    if (level.Ices) {
        // Ices may have been reported with a wrong length and still get here, so the loop stops at
        // the shorter of the two counts.
        const std::size_t n = std::min(cells, level.Ices->size());
        for (std::size_t i = 0; i < n; ++i) {
            const int code = (*level.Ices)[i];
            const int index = static_cast<int>(i);
            if (code == 0) continue;
            // Tens give the kind and units the layers: 23 is kind 2 with 3 layers, and 5 is kind 0
            // with 5 layers.
            const int kind = code / 10;
            const int layers = code % 10;
            // The sign needs its own test because division truncates toward zero: -5 / 10 is 0,
            // which would look like a valid kind. The kind must also be in range before it indexes
            // layerPictures below. Code 60 gives kind 6 and is refused.
            if (code < 0 || kind >= kObstacleKinds) {
                problem(
                    fmt::format("obstacle code {} at {} names no obstacle kind", code, Cell(index, side)));
                continue;
            }
            if (layers == 0) {
                problem(fmt::format("obstacle code {} at {} has no layers", code, Cell(index, side)));
                continue;
            }
            // No `continue` follows here, so one cell can be reported both for too many layers and
            // for lying on an empty cell.
            if (catalogues.layerPictures &&
                layers > (*catalogues.layerPictures)[static_cast<std::size_t>(kind)])
                problem(fmt::format("obstacle code {} at {}: ThemesConfig has {} layer pictures for kind {}",
                                    code, Cell(index, side),
                                    (*catalogues.layerPictures)[static_cast<std::size_t>(kind)], kind));
            if (level.Blocks[i] == 0)
                problem(fmt::format("obstacle code {} at {} lies on an empty cell and would be dropped", code,
                                    Cell(index, side)));
        }
    }

    if (level.Shapes && catalogues.shapeIds) {
        // A shape listed twice is reported twice, since the list is a dealing order and not a set.
        for (int id : *level.Shapes)
            if (!catalogues.shapeIds->count(id)) problem(fmt::format("shape {} is not in ShapesConfig", id));
    }

    // Any non-zero code counts as filled, including negative ones already reported above.
    const auto filled = [&](int row, int column) {
        return level.Blocks[static_cast<std::size_t>(row * side + column)] != 0;
    };
    for (int row = 0; row < side; ++row) {
        bool full = true;
        // `full` in the loop condition stops the scan at the first empty cell.
        for (int column = 0; column < side && full; ++column) full = filled(row, column);
        if (full) problem(fmt::format("row {} is complete at the start", row));
    }
    for (int column = 0; column < side; ++column) {
        bool full = true;
        for (int row = 0; row < side && full; ++row) full = filled(row, column);
        if (full) problem(fmt::format("column {} is complete at the start", column));
    }
    bool room = false;
    // Tries each top-left corner whose 3x3 area stays on the board, 0 to 5 in both directions for
    // a side of 8, and stops at the first empty area. A filled cell ends the scan of its area
    // early.
    for (int row = 0; row + 3 <= side && !room; ++row) {
        for (int column = 0; column + 3 <= side && !room; ++column) {
            bool empty = true;
            for (int r = row; r < row + 3 && empty; ++r)
                for (int c = column; c < column + 3 && empty; ++c) empty = !filled(r, c);
            room = empty;
        }
    }
    if (!room) problem("no empty 3x3 area: the first shapes may find no room");
    return problems;
}

// `names` may be shorter than `levels` or hold empty entries; such levels are labelled by their
// LevelID.
std::vector<std::string> LevelValidation::ValidateTable(const std::vector<LevelData>& levels,
                                                        const std::vector<std::string>& names,
                                                        const LevelCatalogues& catalogues) {
    std::vector<std::string> problems;
    std::map<int, std::string> seen;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        const std::string label =
            i < names.size() && !names[i].empty() ? names[i] : fmt::format("level {}", level.LevelID);
        // emplace keeps the entry already there, so a third level with the same identifier is also
        // reported against the first one that used it.
        const auto [it, fresh] = seen.emplace(level.LevelID, label);
        if (!fresh)
            problems.push_back(
                fmt::format("{}: LevelID {} is also used by {}", label, level.LevelID, it->second));
        for (const std::string& p : ValidateLevel(level, catalogues)) problems.push_back(label + ": " + p);
    }
    return problems;
}

std::vector<std::string> LevelValidation::ValidateShapeRule(const nlohmann::json& gameConfig,
                                                            const LevelCatalogues& catalogues) {
    std::vector<std::string> problems;
    const auto ruleJson = gameConfig.find("challengeShapeRule");
    if (ruleJson == gameConfig.end()) return {"GameConfig has no challengeShapeRule"};
    ShapeRandomRule rule;
    // The rule's reader takes text, so the JSON member is dumped and parsed again. A failed read
    // is reported but doesn't end the checks, which go on with whatever `rule` then holds.
    const auto read = Orvane::Toolkits::FromJsonText(ruleJson->dump(), rule);
    if (!read.ok())
        problems.push_back("challengeShapeRule: " + (read.error.empty() ? "not an object" : read.error));
    for (const std::string& p : rule.Problems()) problems.push_back("challengeShapeRule: " + p);
    if (catalogues.shapeIds) {
        // Group numbers in the messages count from 0, as positions in rule.groups.
        for (std::size_t g = 0; g < rule.groups.size(); ++g)
            for (int id : rule.groups[g].shapeIds)
                if (!catalogues.shapeIds->count(id))
                    problems.push_back(
                        fmt::format("challengeShapeRule: group {} shape {} is not in ShapesConfig", g, id));
    }
    return problems;
}

}  // namespace Tavrin
