/*
 * Keeps a player's climb through themed journeys and decides which theme is current. CheckNowTheme
 * matches the configured theme option against the stored themes and the clock, and sets an index
 * that the other methods go through. GetNowJourneys caches the rows of that theme, GetNowJourney
 * picks the row at the player's level, and OnLevelWon moves the level on. Methods that change the
 * current theme do nothing when there is none. Most changes are saved at once, but the win and
 * loss counters are not.
 */
#include "game/data/JourneyRecord.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/Saturating.h"
#include "configs/ThemesJourneyConfig.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/board/BoardSize.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/localdata/SavedData.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

using Orvane::Toolkits::CloudConfig;
using Orvane::Toolkits::SavedData;

namespace {

bool HasJourneyTheme(int themeType) {
    const auto& themes = ThemesJourneyConfig::Instance().themes;
    // Theme types count from 1, so with three themes configured 1 to 3 are accepted. This leaves 0
    // free to mean no theme in GetNowJourneys.
    return themeType >= 1 && static_cast<size_t>(themeType) <= themes.size();
}

/// Why a read record cannot be played from, or "" when it can.
std::string Damage(const JourneyRecord& record) {
    for (const ThemeData& theme : record.themeDatas) {
        // Level orders start at 1, so a smaller value can only come from a bad record.
        if (theme.nowLevelOrder < 1)
            return fmt::format("theme {} at level {}", theme.themeType, theme.nowLevelOrder);
    }
    if (record.recordData && !HasBoardLayout(record.recordData->levelData.boardSize))
        return fmt::format("the saved level's board has no layout (size {})",
                           static_cast<int>(record.recordData->levelData.boardSize));
    return {};
}

}  // namespace

bool ThemeData::IsOpen() const {
    const engine::DateTime now = engine::WallClock::Now();
    // Both ends are inclusive: at exactly endDate the theme is still open, and IsOver is still
    // false.
    return beginDate <= now && now <= endDate;
}

bool ThemeData::IsOver() const {
    return engine::WallClock::Now() > endDate;
}

JourneyRecord JourneyRecord::Load() {
    const auto envelope = SavedData::Load(kSaveKey);
    // Nothing stored is the normal first run, so it gives an empty journey without the warning
    // used for damage.
    if (!envelope) return JourneyRecord{};
    Orvane::Toolkits::JsonReadResult result;
    auto record = Orvane::Toolkits::FromJsonText<JourneyRecord>(envelope->decryptedData(), &result);
    // Damage dereferences the record, so it may run only after a successful read.
    std::string damage =
        result.ok() ? Damage(*record) : (result.error.empty() ? "not a record" : result.error);
    if (!record || !damage.empty()) {
        // Half a journey is worse than none: a climb read in part could skip levels or lose badges.
        engine::Log::Warning(
            fmt::format("[JourneyRecord] the saved journey is damaged ({}); it starts afresh", damage));
        return JourneyRecord{};
    }
    return std::move(*record);
}

void JourneyRecord::Save() const {
    SavedData::Save(*this, kSaveKey);
}

// The current theme is held as an index, not a pointer, because adding to themeDatas can move its
// elements. The bounds test covers an index the list no longer reaches.
ThemeData* JourneyRecord::nowTheme() {
    return nowThemeIndex_ && *nowThemeIndex_ < themeDatas.size() ? &themeDatas[*nowThemeIndex_] : nullptr;
}

const ThemeData* JourneyRecord::nowTheme() const {
    return nowThemeIndex_ && *nowThemeIndex_ < themeDatas.size() ? &themeDatas[*nowThemeIndex_] : nullptr;
}

void JourneyRecord::CheckNowTheme() {
    // Cleared first, so every early return below leaves no current theme.
    nowThemeIndex_.reset();
    const auto& option = CloudConfig::themeOPTS();
    // An option whose end is before its begin is never open.
    if (!option.IsOpen() || !HasJourneyTheme(option.themeType)) return;

    const engine::DateTime now = engine::WallClock::Now();
    const auto found = std::find_if(themeDatas.begin(), themeDatas.end(),
                                    [&](const ThemeData& t) { return t.themeType == option.themeType; });
    // First sight of this theme: it is stored with the option's window, and the hint state is
    // reset so that it applies to the new theme.
    if (found == themeDatas.end()) {
        ThemeData theme;
        theme.themeType = option.themeType;
        theme.openDate = option.openDate;
        theme.firstPlayDate = now;
        theme.beginDate = option.beginTime;
        theme.endDate = option.endTime;
        themeDatas.push_back(std::move(theme));
        notHint = false;
        hintDate = SmallestDate();
        Save();
        nowThemeIndex_ = themeDatas.size() - 1;
        return;
    }
    // A known theme is judged by the window stored with it; the option's dates are not copied
    // again.
    ThemeData& theme = *found;
    // A clock set back before the first play would let a player replay a window at will.
    if (theme.firstPlayDate > now) return;
    if (theme.endDate < now) {
        // The flag makes the end reported once, however often this check runs afterwards.
        if (!theme.isEnd) {
            theme.isEnd = true;
            Save();
            Orvane::Toolkits::ThinkDataInGame::OnThemeEnd(theme.themeType);
        }
        return;
    }
    nowThemeIndex_ = static_cast<size_t>(found - themeDatas.begin());
}

const std::vector<JourneyRecord::Row>& JourneyRecord::GetNowJourneys() {
    // Searches only when no theme is current. A theme already chosen is not compared with the
    // clock here; that happens in CheckNowTheme.
    if (!nowTheme()) CheckNowTheme();
    const ThemeData* theme = nowTheme();
    const int themeType = theme ? theme->themeType : 0;
    // The cache is keyed by theme type, so rows are filtered again only when the theme changes,
    // including a change to none.
    if (themeType != nowJourneysTheme_) {
        nowJourneys_.clear();
        for (const Row& row : CsvData::TbJourneyList::List())
            if (row->ThemeType == themeType) nowJourneys_.push_back(row);
        nowJourneysTheme_ = themeType;
    }
    return nowJourneys_;
}

JourneyRecord::Row JourneyRecord::GetNowJourney() {
    // Must come before nowTheme, because this call may be the one that selects the theme.
    const auto& rows = GetNowJourneys();
    const ThemeData* theme = nowTheme();
    if (!theme) return nullptr;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const Row& r) { return r->OrderId == theme->nowLevelOrder; });
    return found == rows.end() ? nullptr : *found;
}

void JourneyRecord::AddBadge(int badgeId) {
    ThemeData* theme = nowTheme();
    if (!theme) return;
    auto& badges = theme->ownedBadges;
    // A badge is owned at most once; adding it again leaves the list unchanged.
    if (std::find(badges.begin(), badges.end(), badgeId) == badges.end()) badges.push_back(badgeId);
    Save();
}

void JourneyRecord::AddOpenBoxCount() {
    ThemeData* theme = nowTheme();
    if (!theme) return;
    theme->openedBoxCount = SaturatingAdd(theme->openedBoxCount, 1);
    Save();
}

void JourneyRecord::FinishNowTheme() {
    ThemeData* theme = nowTheme();
    if (!theme) return;
    theme->allFinished = true;
    Save();
}

void JourneyRecord::Reset() {
    themeDatas.clear();
    // Index and row cache both describe the removed themes. The cache key has to be cleared with
    // the rows, or GetNowJourneys would take the emptied list for a valid one.
    nowThemeIndex_.reset();
    nowJourneys_.clear();
    nowJourneysTheme_ = 0;
    recordData.reset();
    randomType = 0;
    oncePassNum = 0;
    failedNum = 0;
    Save();
}

bool JourneyRecord::OnLevelWon(const CsvData::TbJourney& played) {
    const Row now = GetNowJourney();
    // Only a win of the level the player currently stands on advances the climb, so replaying an
    // earlier one returns false.
    if (!now || now->ID != played.ID) return false;
    // A current row exists only with a current theme, so the pointer is not null here.
    ThemeData& theme = *nowTheme();
    theme.nowLevelOrder += 1;
    Save();
    // Looks up the new order. After winning level 5 of 5 the order is 6, no row matches, and the
    // theme is finished.
    if (!GetNowJourney()) FinishNowTheme();
    return true;
}

// At most one of the two runs is above zero as these methods update them. After two losses, the
// first win sets failedNum from 2 to 0, and the next two bring oncePassNum to 1 and 2. Neither
// method saves.
void JourneyRecord::CountWin() {
    // A win after losses only ends the losing run; it does not start a winning one.
    if (failedNum != 0)
        failedNum = 0;
    else
        oncePassNum = SaturatingAdd(oncePassNum, 1);
}

void JourneyRecord::CountLoss() {
    oncePassNum = 0;
    failedNum = SaturatingAdd(failedNum, 1);
}

}  // namespace Tavrin
