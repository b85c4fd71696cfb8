#pragma once
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"
#include "configs/ShapeRandomRule.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// The game configuration that ties the shape catalogue, the trophy set and the daily shape rule
/// together. Loaded once from config/GameConfig.json.
class GameConfig : public ScriptableSingleton<GameConfig> {
  public:
    /// Per slot, a position in the shape catalogue's list (not a shape identifier): the revive supply.
    std::vector<int> ReviveBlocksId{0, 1, 2};
    /// Name of the shape catalogue record.
    std::string shapesConfig = "ShapesConfig";
    /// Name of the trophy record.
    std::string trophyConfig = "TrophyConfig";
    /// The shape draw of the daily challenge (and of journeys that ask for it).
    ShapeRandomRule challengeShapeRule;

    /// The catalogue position of slot `index`'s revive shape: ReviveBlocksId[index] when the index is
    /// within the table, else 0 (the one-cell shape).
    int GetReviveBlockPosition(int index) const;

    /// Reads the record; false when the JSON is not an object. Members of the wrong kind keep their
    /// defaults (logged).
    bool FromJson(const nlohmann::json& json);

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"ReviveBlocksId", &GameConfig::ReviveBlocksId},
                          Field{"shapesConfig", &GameConfig::shapesConfig},
                          Field{"trophyConfig", &GameConfig::trophyConfig},
                          Field{"challengeShapeRule", &GameConfig::challengeShapeRule}};
    }
};

}  // namespace Tavrin
