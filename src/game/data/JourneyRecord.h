#pragma once
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "csvdata/TbJourney.h"
#include "engine/DateTime.h"
#include "game/levels/GameLevel.h"
#include "game/levels/GameTarget.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// A theme the player has started: how far the climb got, the badges and boxes earned, its window.
struct ThemeData {
    int themeType = 0;
    /// The theme's date label, copied from the theme option.
    std::string openDate;
    /// The `OrderId` of the next level to win.
    int nowLevelOrder = 1;
    bool allFinished = false;
    /// In the order earned, no duplicates.
    std::vector<int> ownedBadges;
    int openedBoxCount = 0;
    engine::DateTime firstPlayDate;
    engine::DateTime beginDate;
    engine::DateTime endDate;
    /// The end or the completion of the theme has been acknowledged.
    bool isEnd = false;

    /// beginDate ≤ now ≤ endDate.
    bool IsOpen() const;
    /// now > endDate.
    bool IsOver() const;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"themeType", &ThemeData::themeType},
                          Field{"openDate", &ThemeData::openDate},
                          Field{"nowLevelOrder", &ThemeData::nowLevelOrder},
                          Field{"allFinished", &ThemeData::allFinished},
                          Field{"ownedBadges", &ThemeData::ownedBadges},
                          Field{"openedBoxCount", &ThemeData::openedBoxCount},
                          Field{"firstPlayDate", &ThemeData::firstPlayDate},
                          Field{"beginDate", &ThemeData::beginDate},
                          Field{"endDate", &ThemeData::endDate},
                          Field{"isEnd", &ThemeData::isEnd}};
    }
    bool operator==(const ThemeData&) const = default;
};

/// The journey level left unfinished through the pause menu: the board as left, the score and the
/// target's counts. The slots are not kept: a resumed level deals from the start of its supply again.
struct RecordData {
    int themeType = 0;
    int levelId = 0;
    int score = 0;
    GameTarget targetData;
    GameLevel levelData;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"themeType", &RecordData::themeType}, Field{"levelId", &RecordData::levelId},
                          Field{"score", &RecordData::score}, Field{"targetData", &RecordData::targetData},
                          Field{"levelData", &RecordData::levelData}};
    }
    bool operator==(const RecordData&) const = default;
};

/// The player's journey progress, stored whole as "JourneyRecord". The current theme is not stored:
/// CheckNowTheme finds it again from the theme option and the wall clock.
class JourneyRecord {
  public:
    static constexpr const char* kSaveKey = "JourneyRecord";
    using Row = std::shared_ptr<const CsvData::TbJourney>;

    /// When the journey hint was last shown.
    engine::DateTime hintDate = SmallestDate();
    /// The player switched the daily hint off.
    bool notHint = false;
    /// One entry per theme ever started, in starting order.
    std::vector<ThemeData> themeDatas;
    /// The journey level left unfinished through the pause menu.
    std::optional<RecordData> recordData;
    /// Shape supply of the journey level being played: 1 the rule-based draw, 0 the shuffled bag.
    int randomType = 0;
    /// Journey levels won in a row without a loss between them.
    int oncePassNum = 0;
    /// Journey levels lost in a row.
    int failedNum = 0;
    /// The journey hint has been shown at least once.
    bool hinted = false;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"hintDate", &JourneyRecord::hintDate},
                          Field{"notHint", &JourneyRecord::notHint},
                          Field{"themeDatas", &JourneyRecord::themeDatas},
                          Field{"recordData", &JourneyRecord::recordData},
                          Field{"randomType", &JourneyRecord::randomType},
                          Field{"oncePassNum", &JourneyRecord::oncePassNum},
                          Field{"failedNum", &JourneyRecord::failedNum},
                          Field{"hinted", &JourneyRecord::hinted}};
    }

    /// The stored record; a new empty one when none is stored, or it is damaged in any way (logged; the
    /// rest of the save is not touched).
    static JourneyRecord Load();
    void Save() const;

    /// The theme being played, or null: set by CheckNowTheme, an entry of `themeDatas`.
    ThemeData* nowTheme();
    const ThemeData* nowTheme() const;

    /// Finds the current theme from the theme option and the clock; creates (and saves) its entry on
    /// the first visit of an open theme. No current theme when the option is not open, the journey art
    /// has no such theme, the option's end is before its begin, the clock is before the theme's first
    /// play, or the theme's window has closed (acknowledged once: `isEnd`, saved, OnThemeEnd).
    void CheckNowTheme();
    /// The journey rows of the current theme in table order (CheckNowTheme first when there is no
    /// current theme); empty without one.
    const std::vector<Row>& GetNowJourneys();
    /// The row of the level to win next (`OrderId` = `nowLevelOrder`), or null.
    Row GetNowJourney();

    /// Adds the badge to the current theme unless it is owned already; saves.
    void AddBadge(int badgeId);
    /// One more box opened in the current theme; saves.
    void AddOpenBoxCount();
    /// Marks the current theme finished; saves.
    void FinishNowTheme();
    /// Back to a new player's journey: no themes, no current theme, no unfinished level, counters 0;
    /// saves.
    void Reset();

    /// After a won level: the climb goes one level up when `played` is the level to win next (a replay
    /// of an earlier level changes nothing), and the record is saved; when the theme has no level left
    /// it is finished. Answers whether the climb went up.
    bool OnLevelWon(const CsvData::TbJourney& played);

    /// The win and loss streaks after a level ends.
    void CountWin();
    void CountLoss();

    static engine::DateTime SmallestDate() { return engine::DateTime::FromParts(1, 1, 1); }

  private:
    std::optional<size_t> nowThemeIndex_;
    std::vector<Row> nowJourneys_;
    /// The theme `nowJourneys_` was built for (0: not built).
    int nowJourneysTheme_ = 0;
};

}  // namespace Tavrin
