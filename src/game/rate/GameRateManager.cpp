/*
 * Counts rating checks in a record that is loaded on first use and saved after each change, and
 * tells from the count whether to ask now.
 */
#include "game/rate/GameRateManager.h"

#include <climits>

namespace Tavrin {

RateData& GameRateManager::Data() {
    if (!data_) data_ = RateData::Load();
    return *data_;
}

bool GameRateManager::CheckRate(int finishedGames, int rateLevel, bool rateLoop) {
    RateData& data = Data();
    if (data.Rated) return false;
    // Starting again without finishing a game in between is not a new occasion.
    if (data.lastCheckPlayCount == finishedGames) return false;
    // A fresh record holds 0 here, so a check before the first finished game does not count.
    data.lastCheckPlayCount = finishedGames;
    if (data.checkCount < INT_MAX) data.checkCount += 1;
    // With rateLevel 3, looping makes checks 3, 6 and 9 due; otherwise only check 3 is.
    bool due = false;
    if (rateLoop)
        due = rateLevel != 0 && data.checkCount % rateLevel == 0;  // -1: every check
    else
        due = data.checkCount == rateLevel;
    data.Save();
    return due;
}

void GameRateManager::OnRated() {
    Data().Rated = true;
    Data().Save();
}

void GameRateManager::OnFeedbackSubmit() {
    Data().feedbacked = true;
    Data().Save();
}

}  // namespace Tavrin
