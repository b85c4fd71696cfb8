/*
 * Snapshots a daily game in memory and stores it whole under one key. Capture replaces the
 * contents and Save writes them, so a capture alone does not survive the run. Load accepts a
 * stored level only if its board size has a layout.
 */
#include "game/data/DailyRecord.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "orvane/localdata/SavedData.h"

namespace Tavrin {

void DailyRecord::Capture(const engine::DateTime& day, int nowScore, BoardSize boardSize,
                          const std::vector<IBoardCell*>& cells, const SlotShapeInfos& shapes) {
    date = day;
    score = nowScore;
    // An existing level object is reused and overwritten. Once set, it makes CanResume true for
    // this day.
    if (!level) level.emplace();
    level->boardSize = boardSize;
    level->FillBlockDatas(cells);
    level->FillShapeDatas(shapes);
}

void DailyRecord::Save() const {
    Orvane::Toolkits::SavedData::Save(*this, kSaveKey);
}

DailyRecord DailyRecord::Load() {
    DailyRecord record = Orvane::Toolkits::SavedData::Load<DailyRecord>(kSaveKey).value_or(DailyRecord{});
    // A board that cannot be built would leave the day unplayable: the day starts afresh instead.
    if (record.level && !HasBoardLayout(record.level->boardSize)) {
        engine::Log::Warning(
            fmt::format("[DailyRecord] the saved board has no layout (size {}); the day starts afresh",
                        static_cast<int>(record.level->boardSize)));
        return DailyRecord{};
    }
    return record;
}

}  // namespace Tavrin
