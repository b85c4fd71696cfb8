#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Random.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// Shapes of about the same size, drawn from with equal chance.
struct SRR_Group {
    /// Cells of the group's shapes; only the empty-group warning shows it.
    int blockNum = 0;
    std::vector<int> shapeIds;

    /// One of the identifiers; 0 (with a warning) when the group has none.
    int GetRandomShapeId() const { return GetRandomShapeId(engine::Random::Global()); }
    int GetRandomShapeId(engine::RandomGenerator& random) const;
    /// Each identifier followed by a comma ("3,5,"), for the authoring tools.
    std::string GetIdsStr() const;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"blockNum", &SRR_Group::blockNum}, Field{"shapeIds", &SRR_Group::shapeIds}};
    }
    bool operator==(const SRR_Group&) const = default;
};

/// The chance, in percent, of drawing from one group.
struct SRR_GroupRate {
    int groupIndex = 0;
    int Rate = 0;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"groupIndex", &SRR_GroupRate::groupIndex},
                          Field{"Rate", &SRR_GroupRate::Rate}};
    }
    bool operator==(const SRR_GroupRate&) const = default;
};

/// The draw table of one difficulty stage, in force from `startWave` on. Its rates are meant to add up
/// to 100: a shortfall draws shape 0 with the missing chance, rates past 100 are never reached.
struct SRR_RandomGroup {
    int startWave = 1;
    std::vector<SRR_GroupRate> groupRates;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"startWave", &SRR_RandomGroup::startWave},
                          Field{"groupRates", &SRR_RandomGroup::groupRates}};
    }
    bool operator==(const SRR_RandomGroup&) const = default;
};

/// The rule-based shape draw of the daily challenge (and of journeys that ask for it): the refill waves
/// of a game move through `randomGroups` (ascending `startWave`), and each of the three picks of a wave
/// chooses a group by its rate and a shape of that group. Draws come from the engine's global generator.
struct ShapeRandomRule {
    std::vector<SRR_Group> groups;
    std::vector<SRR_RandomGroup> randomGroups;
    /// Authoring-tool reference; not read.
    std::string Folder;

    /// Index in `randomGroups` of the group in force; none before the first draw. Not authored: it lives
    /// with the loaded record, that is for the run, across games.
    std::optional<std::size_t> randomGroup;

    /// Appends three shape identifiers for refill wave `wave` to `list`, drawing from the engine's global
    /// generator and keeping the stage in `randomGroup`.
    void GetNextShapes(int wave, std::vector<int>& list);
    /// The same draw from `random`, with the stage kept in `stage` (a simulated game's own).
    void GetNextShapes(int wave, std::vector<int>& list, engine::RandomGenerator& random,
                       std::optional<std::size_t>& stage) const;

    /// The random group in force, or null.
    const SRR_RandomGroup* CurrentRandomGroup() const { return RandomGroupAt(randomGroup); }
    /// The random group at `stage`, or null.
    const SRR_RandomGroup* RandomGroupAt(const std::optional<std::size_t>& stage) const;

    /// What is wrong with the authored data, one line per problem (rates not adding up to 100, a group
    /// index out of range, waves not ascending, no random group at all); empty when it is sound.
    std::vector<std::string> Problems() const;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"groups", &ShapeRandomRule::groups},
                          Field{"randomGroups", &ShapeRandomRule::randomGroups},
                          Field{"Folder", &ShapeRandomRule::Folder}};
    }
};

}  // namespace Tavrin
