/*
 * Builds the record a board starts from, out of an authored layout, live board cells or waiting
 * slot shapes. Each fill method clears the lists it writes before adding to them, so a GameLevel
 * can be filled again, and none of them sets levelType.
 */
#include "game/levels/GameLevel.h"

namespace Tavrin {

std::shared_ptr<GameLevel> GameLevel::NewLevel(const LevelData& levelData) {
    auto level = std::make_shared<GameLevel>();
    level->FillLevelData(levelData);
    return level;
}

void GameLevel::FillLevelData(const LevelData& levelData) {
    boardSize = levelData.Size();
    blockDatas.clear();
    shapeDatas.clear();
    const int width = levelData.RowWidth();
    for (std::size_t i = 0; i < levelData.Blocks.size(); ++i) {
        const int value = levelData.Blocks[i];
        if (value <= 0) continue;
        const int index = static_cast<int>(i);
        int ice = 0;
        // Obstacle codes may be missing or shorter than the block list; cells beyond their end get
        // 0.
        if (levelData.Ices && i < levelData.Ices->size()) ice = (*levelData.Ices)[i];
        // Blocks run row by row: with a width of 8, entry 19 becomes row 2, column 3.
        blockDatas.push_back(BlockData{index / width, index % width, value, ice});
    }
    if (levelData.Shapes) {
        for (int id : *levelData.Shapes) shapeDatas.push_back(ShapeData{0, id, 0, 0});
    }
}

void GameLevel::FillBlockDatas(const std::vector<IBoardCell*>& cells) {
    blockDatas.clear();
    for (const IBoardCell* cell : cells) {
        if (!cell || !cell->CellIsFilled()) continue;
        // A cell without obstacle still writes its kind × 10, which reads back as no obstacle.
        blockDatas.push_back(BlockData{cell->CellRowId(), cell->CellColumnId(), cell->CellBlockId(),
                                       cell->CellIceLevel() + cell->CellIceTheme() * 10});
    }
}

void GameLevel::FillShapeDatas(const SlotShapeInfos& shapeInfos) {
    shapeDatas.clear();
    for (std::size_t i = 0; i < shapeInfos.size(); ++i) {
        if (!shapeInfos[i]) continue;
        const SlotShapeInfo& shape = *shapeInfos[i];
        // The slot number is stored because empty slots leave no entry: shapes in slots 0 and 2
        // keep indices 0 and 2.
        shapeDatas.push_back(
            ShapeData{static_cast<int>(i), shape.shapeId, shape.imageIndex, shape.rotateType});
    }
}

}  // namespace Tavrin
