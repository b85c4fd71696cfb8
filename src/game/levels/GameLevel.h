#pragma once
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "game/board/BoardSize.h"
#include "game/levels/BoardCell.h"
#include "game/levels/LevelData.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// What kind of level a record holds; carried, no rule reads it.
enum class LevelType : int32_t { Guide = 0, Challenge = 1, Adventure = 2 };

/// A cell a level starts filled.
struct BlockData {
    int rowId = 0;
    int colId = 0;
    int blockId = 0;
    /// Obstacle code (kind × 10 + layers), 0 = none.
    int iceLevel = 0;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"rowId", &BlockData::rowId}, Field{"colId", &BlockData::colId},
                          Field{"blockId", &BlockData::blockId}, Field{"iceLevel", &BlockData::iceLevel}};
    }
    bool operator==(const BlockData&) const = default;
};

/// A shape a level deals first, or a shape waiting in a slot when saved from play. Entries made from a
/// layout carry only `shapeId`.
struct ShapeData {
    int index = 0;
    int shapeId = 0;
    int imageIndex = 0;
    /// `ShapeRotateType` as int (0 = Up).
    int rotateType = 0;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"index", &ShapeData::index}, Field{"shapeId", &ShapeData::shapeId},
                          Field{"imageIndex", &ShapeData::imageIndex},
                          Field{"rotateType", &ShapeData::rotateType}};
    }
    bool operator==(const ShapeData&) const = default;
};

/// A playable level: the board is built from it, and the daily and journey records save it.
class GameLevel {
  public:
    LevelType levelType = LevelType::Guide;
    BoardSize boardSize = BoardSize::X8;
    std::vector<BlockData> blockDatas;
    std::vector<ShapeData> shapeDatas;

    static std::shared_ptr<GameLevel> NewLevel(const LevelData& levelData);

    /// The level's layout: one entry per non-empty cell (its obstacle code only where the cell has a
    /// block), then its listed shapes.
    void FillLevelData(const LevelData& levelData);
    /// One entry per filled board cell, in list order, with the cell's obstacle as kind × 10 + layers.
    void FillBlockDatas(const std::vector<IBoardCell*>& cells);
    /// One entry per occupied slot.
    void FillShapeDatas(const SlotShapeInfos& shapeInfos);

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{
            Field{"levelType", &GameLevel::levelType}, Field{"boardSize", &GameLevel::boardSize},
            Field{"blockDatas", &GameLevel::blockDatas}, Field{"shapeDatas", &GameLevel::shapeDatas}};
    }
    bool operator==(const GameLevel&) const = default;
};

}  // namespace Tavrin
