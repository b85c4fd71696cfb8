/*
 * Draws the three shapes of a refill wave in two steps, first a group by percentage and then an
 * identifier from it, and checks the authored tables behind the draw. The stage index carries over
 * between calls, so a result depends on earlier calls as well as on the wave. One overload passes
 * the record's own stage and the global generator to the const one, which changes nothing but its
 * arguments.
 */
#include "configs/ShapeRandomRule.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"

namespace Tavrin {

namespace {
// Identifiers 0 … 32: the fallback when no random group is configured draws among all of them.
constexpr int kFallbackShapeIdCount = 33;
}  // namespace

int SRR_Group::GetRandomShapeId(engine::RandomGenerator& random) const {
    if (shapeIds.empty()) {
        engine::Log::Warning(fmt::format("Shape count=0, blockNum:{0}", blockNum));
        return 0;
    }
    // A group of one returns without using the generator, so how many random values a wave
    // consumes depends on the groups drawn.
    if (shapeIds.size() == 1) return shapeIds.front();
    return shapeIds[static_cast<std::size_t>(random.Range(0, static_cast<int>(shapeIds.size())))];
}

std::string SRR_Group::GetIdsStr() const {
    std::string text;
    for (int id : shapeIds) text += std::to_string(id) + ",";
    return text;
}

const SRR_RandomGroup* ShapeRandomRule::RandomGroupAt(const std::optional<std::size_t>& stage) const {
    // The bounds check matters because a stage is a plain index that can outlive the list it was
    // taken from.
    if (!stage || *stage >= randomGroups.size()) return nullptr;
    return &randomGroups[*stage];
}

void ShapeRandomRule::GetNextShapes(int wave, std::vector<int>& list) {
    GetNextShapes(wave, list, engine::Random::Global(), randomGroup);
}

void ShapeRandomRule::GetNextShapes(int wave, std::vector<int>& list, engine::RandomGenerator& random,
                                    std::optional<std::size_t>& stage) const {
    const SRR_RandomGroup* current = RandomGroupAt(stage);
    if (current && wave >= current->startWave) {
        // One step at most per call: the waves of a game come one by one.
        const std::size_t i = *stage;
        // With starts 1, 10 and 20 and stage 0, a call for wave 25 moves to stage 1 and only the
        // next call reaches stage 2.
        if (i + 1 < randomGroups.size() && wave >= randomGroups[i + 1].startWave) stage = i + 1;
    } else {
        // First draw of the run, or a new game starting again below the current stage.
        stage = randomGroups.empty() ? std::nullopt : std::optional<std::size_t>(0);
    }

    // Looked up again because the stage may just have changed; it is null here only when
    // `randomGroups` is empty.
    current = RandomGroupAt(stage);
    if (!current) {
        engine::Log::Error(fmt::format("找不到随机配置。Wave:{0}", wave));
        for (int n = 0; n < 3; ++n) list.push_back(random.Range(0, kFallbackShapeIdCount));
        return;
    }

    for (int n = 0; n < 3; ++n) {
        int r = random.Range(0, 100);
        int pick = 0;
        // Walks the rates as adjoining bands by subtracting each one passed. With rates 30, 50 and
        // 20, a roll of 65 fails the first, becomes 35 and falls in the second, which therefore
        // owns rolls 30 to 79.
        for (const SRR_GroupRate& rate : current->groupRates) {
            if (r < rate.Rate) {
                if (rate.groupIndex >= 0 && static_cast<std::size_t>(rate.groupIndex) < groups.size()) {
                    pick = groups[static_cast<std::size_t>(rate.groupIndex)].GetRandomShapeId(random);
                } else {
                    engine::Log::Warning(
                        fmt::format("ShapeRandomRule groupIndex out of range:{0}", rate.groupIndex));
                }
                // Leaves the loop even after a bad index, so that entry's chance yields shape 0
                // instead of passing to the next entry.
                break;
            }
            r -= rate.Rate;
        }
        list.push_back(pick);
    }
}

std::vector<std::string> ShapeRandomRule::Problems() const {
    std::vector<std::string> problems;
    if (randomGroups.empty()) problems.push_back("no random group");
    for (std::size_t i = 0; i < randomGroups.size(); ++i) {
        const SRR_RandomGroup& random = randomGroups[i];
        if (i > 0 && random.startWave <= randomGroups[i - 1].startWave)
            problems.push_back(
                fmt::format("random group {0}: startWave {1} does not ascend", i, random.startWave));
        int sum = 0;
        for (const SRR_GroupRate& rate : random.groupRates) {
            // Rates of 110 and -10 also add up to 100, which is why negative rates are checked
            // separately.
            sum += rate.Rate;
            if (rate.groupIndex < 0 || static_cast<std::size_t>(rate.groupIndex) >= groups.size())
                problems.push_back(
                    fmt::format("random group {0}: groupIndex {1} out of range", i, rate.groupIndex));
            if (rate.Rate < 0)
                problems.push_back(fmt::format("random group {0}: negative rate {1}", i, rate.Rate));
        }
        if (sum != 100)
            problems.push_back(fmt::format("random group {0}: rates add up to {1}, not 100", i, sum));
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].shapeIds.empty()) problems.push_back(fmt::format("group {0}: no shape identifiers", g));
    }
    return problems;
}

}  // namespace Tavrin
