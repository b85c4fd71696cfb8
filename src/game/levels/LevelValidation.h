#pragma once
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/levels/LevelData.h"

namespace Tavrin {

/// What the configuration records allow in a level; a list that is absent (its record was not found)
/// skips its check.
struct LevelCatalogues {
    /// Colour block identifiers (BlocksConfig.blockCfgs).
    std::optional<std::set<int>> colourBlockIds;
    /// Item block identifiers (BlocksConfig.blockItems).
    std::optional<std::set<int>> itemBlockIds;
    /// Shape identifiers (ShapesConfig.Shapes).
    std::optional<std::set<int>> shapeIds;
    /// Per obstacle kind (Ice … Leaf), how many layer pictures its theme has (ThemesConfig).
    std::optional<std::array<int, 6>> layerPictures;

    /// Reads config/BlocksConfig.json, config/ShapesConfig.json and config/ThemesConfig.json under the
    /// assets folder `assetsRoot`. A record that is missing or unreadable adds a line to `notes`.
    static LevelCatalogues FromAssets(const std::string& assetsRoot,
                                      std::vector<std::string>* notes = nullptr);
};

/// A level as an author writes it: the stored record plus its display name.
struct ReadableLevel {
    std::string LevelName;
    LevelData level;

    /// A JSON object with "LevelName" (optional) and the members of a level record.
    static std::optional<ReadableLevel> Parse(std::string_view text, std::string* error = nullptr);
    /// Pretty JSON with one board row per line.
    std::string ToText() const;
};

/// The checks the level tool runs before it writes a table. Each problem is one line of text.
class LevelValidation {
  public:
    /// Board size code, array lengths, block and obstacle codes, shape identifiers, and playability: no
    /// complete row or column at the start and an empty 3 × 3 area for the first shapes.
    static std::vector<std::string> ValidateLevel(const LevelData& level, const LevelCatalogues& catalogues);
    /// Every level, plus identifiers used twice. `names` (same order, may be empty) label the lines.
    static std::vector<std::string> ValidateTable(const std::vector<LevelData>& levels,
                                                  const std::vector<std::string>& names,
                                                  const LevelCatalogues& catalogues);
    /// The daily shape rule of GameConfig: its own soundness and its shapes against the catalogue.
    static std::vector<std::string> ValidateShapeRule(const nlohmann::json& gameConfig,
                                                      const LevelCatalogues& catalogues);
};

}  // namespace Tavrin
