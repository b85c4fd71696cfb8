/*
 * Loading points the resource system at the assets folder, then copies the shape rules and remote
 * settings into one heap-allocated Library, and last turns the daily and journey tables into
 * GameSetup values. Both tables resolve level ids through the level data, which therefore has to
 * be loaded before either loop runs. An empty shape catalogue ends the load with an error, while a
 * table row naming an unknown level costs just that row and a warning.
 */
#include "Library.h"

#include <set>

#include <fmt/format.h>

#include "configs/GameConfig.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbJourney.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/board/BoardComponents.h"
#include "game/board/ShapesConfig.h"
#include "game/levels/AllLevelDatas.h"
#include "game/levels/GameLevel.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace balance {

namespace {

/// The level's starting board as the play screen writes it.
Tavrin::rules::Board BoardOf(const Tavrin::LevelData& data) {
    const int side = data.RowWidth();
    Tavrin::rules::Board board(side);
    const auto level = Tavrin::GameLevel::NewLevel(data);
    for (const Tavrin::BlockData& cell : level->blockDatas) {
        // Cells outside the square are dropped, because the index below would otherwise wrap into
        // another row. With side 8, row 2 and column 3 give cell 19, but column 9 would land on
        // row 3.
        if (cell.rowId < 0 || cell.colId < 0 || cell.rowId >= side || cell.colId >= side) continue;
        board.SetCell(cell.rowId * side + cell.colId, cell.blockId, cell.iceLevel);
    }
    return board;
}

// Keeps list order and repeats, since the ids become the opening supply of a game.
std::vector<int> ListedShapes(const Tavrin::GameLevel& level) {
    std::vector<int> ids;
    for (const Tavrin::ShapeData& shape : level.shapeDatas) ids.push_back(shape.shapeId);
    return ids;
}

}  // namespace

std::unique_ptr<Library> Library::Load(const std::string& assets, std::string& error) {
    engine::Resources::SetRoot(assets);
    Tavrin::RegisterBoardComponents();
    auto library = std::make_unique<Library>();
    const Tavrin::ShapesConfig& shapes = Tavrin::ShapesConfig::Instance();
    library->catalogue = shapes.RulesCatalogue();
    if (library->catalogue.Shapes().empty()) {
        error = fmt::format("no shape catalogue in {}", assets);
        return nullptr;
    }
    library->shapeRule = Tavrin::GameConfig::Instance().challengeShapeRule;
    // Clears the group on the library's own copy, so the rule held by GameConfig keeps its value.
    library->shapeRule.randomGroup.reset();
    // These pointers aim at members of the same object. Moving the unique_ptr keeps them valid,
    // but a copied Library would still point into the one it came from.
    library->shared.catalogue = &library->catalogue;
    library->shared.shapeRule = &library->shapeRule;
    // Slots without a revive block are skipped, so later shapes move up: if slot 1 has none, slot
    // 2's shape is stored at index 1, and PlayGame deals it to slot 1.
    for (int slot = 0; slot < kSlots; ++slot)
        if (const Tavrin::ShapeBlockData* revive = shapes.GetReviveBlock(slot))
            library->shared.reviveShapes.push_back(revive->blockID);
    library->shared.reviveLevel = Orvane::Toolkits::CloudConfig::reviveLevel();
    library->dailyWinScore = Orvane::Toolkits::CloudConfig::dailyWinScore();

    library->classic.mode = "classic";
    library->classic.board = Tavrin::rules::Board(8);

    Tavrin::AllLevelDatas::Load(true);
    std::set<int> seen;
    for (const auto& row : CsvData::TbDailyLevelList::List()) {
        // A level listed on several daily rows is set up once. The id is recorded before the
        // lookup, so an unknown level is also warned about once.
        if (!seen.insert(row->LevelId).second) continue;
        const Tavrin::LevelData* data = Tavrin::AllLevelDatas::FindLevel(row->LevelId);
        if (!data) {
            engine::Log::Warning(
                fmt::format("[balance_sim] daily level {} is not in the level table", row->LevelId));
            continue;
        }
        GameSetup setup;
        setup.mode = "daily";
        setup.levelId = row->LevelId;
        setup.board = BoardOf(*data);
        setup.supply = Tavrin::rules::SupplyKind::RuleDraw;
        setup.scoring = Tavrin::rules::ScoreRule::Linear;
        setup.target = {Target::Kind::Score, library->dailyWinScore, {}};
        library->daily.push_back(std::move(setup));
    }
    for (const auto& row : CsvData::TbJourneyList::List()) {
        const Tavrin::LevelData* data = Tavrin::AllLevelDatas::FindLevel(row->LevelId);
        if (!data) {
            engine::Log::Warning(
                fmt::format("[balance_sim] journey level {} is not in the level table", row->LevelId));
            continue;
        }
        GameSetup setup;
        setup.mode = "journey";
        setup.levelId = row->LevelId;
        setup.board = BoardOf(*data);
        // The remote option's default: journey levels deal from the shuffled bag.
        setup.supply = Tavrin::rules::SupplyKind::FullBag;
        // PlayGame hands these to the supply before the first deal; an empty list leaves the
        // supply to start by itself.
        setup.firstShapes = ListedShapes(*Tavrin::GameLevel::NewLevel(*data));
        const CsvData::TbJourneyTarget target = row->GetGameTarget();
        // A type other than 1, 2 or 3 leaves the setup's default target in place.
        if (target.type == 1) {
            setup.target = {Target::Kind::Score, target.score, {}};
        } else if (target.type == 2 || target.type == 3) {
            setup.target.kind = Target::Kind::Items;
            for (const auto& item : target.items.value_or(std::vector<CsvData::TbJourneyTarget::Item>{}))
                setup.target.items.emplace_back(item.itemId, item.needCount);
        }
        library->journey.push_back(std::move(setup));
    }
    return library;
}

}  // namespace balance
