#pragma once
#include <memory>

#include "csvdata/TbBox.h"
#include "csvdata/TbJourney.h"
#include "engine/DateTime.h"
#include "game/levels/GameTarget.h"

namespace Orvane::Toolkits {
struct ThemeRandomOPTS;
}

namespace Tavrin {

class JourneyRecord;

/// The theme journey's rules around a level: its start (new or resumed), the shape supply it deals
/// from, the unfinished level kept when the player leaves, the rewards of a won level and the daily
/// journey hint. GameGloble's journey operations come here.
class ThemeJourney {
  public:
    using Row = std::shared_ptr<const CsvData::TbJourney>;

    /// The shape supply of a journey level (the record's `randomType`: 1 the rule-based draw, 0 the
    /// shuffled bag) by the remote option and the record's win and loss streaks.
    static int ChooseRandomType(const Orvane::Toolkits::ThemeRandomOPTS& option, int oncePassNum,
                                int failedNum);

    /// A fresh target of the row (nothing counted yet).
    static GameTarget NewTarget(const CsvData::TbJourney& row);

    /// Sets the level of `row` up, resumed from the journey record's unfinished level when it is that
    /// level, and loads the scene "Game". A row whose level the level table lacks starts nothing
    /// (logged); answers whether it started.
    static bool Start(const Row& row);

    /// Keeps the journey level in play as the record's unfinished level (nothing outside a journey
    /// level): the board's filled cells, the score and the target's counts; saves.
    static void SaveRecord();

    /// The reward of a won box level: the box's props are added to the player's and the box is counted.
    /// Null (nothing granted, logged) when the row's box is not in the box table.
    static std::shared_ptr<const CsvData::TbBox> GrantBox(const CsvData::TbJourney& row);
    /// The reward of a won badge level: the badge joins the current theme's.
    static void GrantBadge(const CsvData::TbJourney& row);

    /// What the home screen does about the journey hint when the remote options are in.
    enum class HintAction {
        /// Nothing to show.
        None,
        /// Show the hint dialog now (then MarkHintShown).
        Show,
        /// No open theme, but one is coming: look again every kComingCheckSeconds.
        WatchComing,
    };
    static constexpr double kComingCheckSeconds = 5.0;
    /// Runs CheckNowTheme and decides: a current unfinished theme shows the hint once a day while the
    /// player has not switched it off and has not won a level of it yet.
    static HintAction CheckHint(JourneyRecord& record);
    /// The hint was shown now; saves.
    static void MarkHintShown(JourneyRecord& record);
};

}  // namespace Tavrin
