#pragma once
#include <optional>
#include <tuple>
#include <vector>

#include "engine/DateTime.h"
#include "game/levels/BoardCell.h"
#include "game/levels/GameLevel.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// The unfinished daily game: the board, the slots and the score of the day last left through the pause
/// menu. One record, stored whole as "DailyRecord". A won or lost day keeps its record, so playing that
/// day again from the calendar goes on from where it was last left.
class DailyRecord {
  public:
    static constexpr const char* kSaveKey = "DailyRecord";

    /// The day the record belongs to (00:00 of that day).
    engine::DateTime date;
    int score = 0;
    /// The board (one entry per filled cell) and the slot shapes; none in a new record.
    std::optional<GameLevel> level;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"date", &DailyRecord::date}, Field{"score", &DailyRecord::score},
                          Field{"level", &DailyRecord::level}};
    }

    /// Whether a daily start of `day` resumes from this record.
    bool CanResume(const engine::DateTime& day) const { return level.has_value() && date == day; }

    /// Takes the game in play: the day, the score, the board's size and filled cells and the slots'
    /// shapes (slots in order, empty ones skipped).
    void Capture(const engine::DateTime& day, int nowScore, BoardSize boardSize,
                 const std::vector<IBoardCell*>& cells, const SlotShapeInfos& shapes);
    void Save() const;
    /// The stored record, or a new empty one when none is stored, it fails its check, or its board
    /// cannot be built (logged).
    static DailyRecord Load();
};

}  // namespace Tavrin
