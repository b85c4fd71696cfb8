#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Simulation.h"
#include "configs/ShapeRandomRule.h"
#include "game/rules/Catalogue.h"

namespace balance {

/// Everything the simulated games read from the game's assets: the shape catalogue, the daily shape
/// rule, the revive supply, and one setup per playable kind of game (classic play, every daily level,
/// every journey level).
struct Library {
    Tavrin::rules::Catalogue catalogue;
    Tavrin::ShapeRandomRule shapeRule;
    SharedRules shared;
    int dailyWinScore = 0;
    GameSetup classic;
    std::vector<GameSetup> daily;
    std::vector<GameSetup> journey;

    /// Reads the assets folder `assets`; null (with `error` set) when it has no usable shape catalogue.
    static std::unique_ptr<Library> Load(const std::string& assets, std::string& error);
};

}  // namespace balance
