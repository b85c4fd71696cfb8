/*
 * Implements the games service on one JSON file, which is read afresh for each query instead of
 * being cached. Rows are parsed leniently and sorted best first, and that sorted list serves
 * reporting, logging and ranking alike. A report writes the file only when it is the local
 * player's first score on that board or beats the stored one. Results of reports, score loads and
 * profile loads are worked out at once and then posted to the main loop, whereas sign-in answers
 * its callback directly.
 */
#include "orvane/services/LocalGamesService.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/DataDirectory.h"
#include "engine/FileReplace.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "orvane/platform/MainLoop.h"

namespace Orvane::Toolkits {

const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success:
            return "Success";
        case SignInStatus::InternalError:
            return "InternalError";
        case SignInStatus::Canceled:
            return "Canceled";
    }
    return "InternalError";
}

namespace {

using Json = nlohmann::json;

// Holds an empty "leaderboards" object, because readers reach that member with at(), which throws
// when it is absent.
Json EmptyDocument() {
    return Json{{"leaderboards", Json::object()}};
}

std::optional<LocalGamesService::Row> RowFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    auto id = j.find("userId");
    auto name = j.find("name");
    auto score = j.find("score");
    auto time = j.find("time");
    // Only the id and an integer score are required; a score written as 1200.0 is a JSON float and
    // the row is refused.
    if (id == j.end() || !id->is_string() || score == j.end() || !score->is_number_integer())
        return std::nullopt;
    LocalGamesService::Row row;
    row.userId = id->get<std::string>();
    // A missing or non-text name falls back to the id. An unreadable time likewise does not refuse
    // the row, which then keeps the default DateTime.
    row.name = name != j.end() && name->is_string() ? name->get<std::string>() : row.userId;
    row.score = score->get<int64_t>();
    if (time != j.end() && time->is_string()) {
        if (auto t = engine::DateTime::Parse(time->get<std::string>())) row.time = *t;
    }
    return row;
}

Json RowToJson(const LocalGamesService::Row& row) {
    return Json{
        {"userId", row.userId}, {"name", row.name}, {"score", row.score}, {"time", row.time.ToString()}};
}

// Scores of 1200 at 10:00, 1200 at 09:00 and 1500 come out as 1500, then 1200 from 09:00, then
// 1200 from 10:00.
void SortRows(std::vector<LocalGamesService::Row>& rows) {
    // Best first; on equal scores whoever got there first.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.score != b.score ? a.score > b.score : a.time < b.time;
    });
}

}  // namespace

LocalGamesService::LocalGamesService(std::string path, std::string playerName)
    : path_(std::move(path)), playerName_(std::move(playerName)) {}

std::string LocalGamesService::DefaultPath() {
    return engine::DataDirectory::File("leaderboard.json");
}

void LocalGamesService::Authenticate(std::function<void(SignInStatus)> done) {
    signedIn_ = true;
    // The callback runs before this returns, so with this service GooglePlayServices is already
    // logged in when its Initialize returns.
    if (done) done(SignInStatus::Success);
}

Json LocalGamesService::ReadDocument() const {
    // No file yet is the normal first state, so it gives an empty document without the warning
    // below.
    if (path_.empty() || !std::filesystem::exists(path_)) return EmptyDocument();
    auto text = engine::Resources::ReadFile(path_);
    Json doc;
    std::string error;
    // The order of the tests matters: the text is dereferenced only when present, and
    // "leaderboards" is indexed only once known to exist, since operator[] on a mutable object
    // would insert a null.
    if (!text || !engine::ParseJson(*text, doc, error) || !doc.is_object() || !doc.contains("leaderboards") ||
        !doc["leaderboards"].is_object()) {
        engine::Log::Warning("[Leaderboard] The local leaderboard '" + path_ +
                             "' cannot be read; it starts empty.");
        return EmptyDocument();
    }
    return doc;
}

bool LocalGamesService::Save(const Json& document) const {
    // An empty path means there is nowhere to store, so a score that would change a table is
    // reported as not accepted.
    if (path_.empty()) return false;
    std::string error;
    // The replace handler substitutes invalid UTF-8, for instance in a player name, where the
    // default handler would throw.
    return engine::ReplaceFile(path_, document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n',
                               error);
}

std::vector<LocalGamesService::Row> LocalGamesService::Rows(const std::string& leaderboard) const {
    const Json doc = ReadDocument();
    std::vector<Row> rows;
    auto it = doc.at("leaderboards").find(leaderboard);
    if (it == doc.at("leaderboards").end() || !it->is_array()) return rows;
    for (const auto& item : *it) {
        // Unreadable rows are skipped. ReportScore writes back what this returns, so such rows
        // leave the file when that table is next saved.
        if (auto row = RowFromJson(item)) rows.push_back(std::move(*row));
    }
    SortRows(rows);
    return rows;
}

void LocalGamesService::ReportScore(const std::string& leaderboard, int64_t score,
                                    std::function<void(bool)> done) {
    // Stays true when a signed-in player's score is no improvement: with 1200 stored, reporting
    // 1000 writes nothing and still answers true.
    bool accepted = signedIn_;
    if (accepted) {
        std::vector<Row> rows = Rows(leaderboard);
        auto mine =
            std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.userId == kLocalPlayerId; });
        // The comparison is strict, so equalling the best keeps the earlier time, which decides
        // ties in the sort.
        if (mine == rows.end() || score > mine->score) {
            Row row{kLocalPlayerId, playerName_, score, engine::WallClock::Now()};
            if (mine == rows.end())
                rows.push_back(row);
            else
                *mine = row;
            SortRows(rows);
            // Cutting after the sort drops the lowest rows; with 100 better rows stored, a new
            // score lands at 101 and is the one removed.
            if (rows.size() > kMaxRows) rows.resize(kMaxRows);
            // The whole document is read again so that the other leaderboards are written back
            // with it; only this table is replaced.
            Json doc = ReadDocument();
            Json table = Json::array();
            for (const auto& r : rows) table.push_back(RowToJson(r));
            doc["leaderboards"][leaderboard] = std::move(table);
            accepted = Save(doc);
            if (!accepted)
                engine::Log::Warning("[Leaderboard] Cannot write the local leaderboard '" + path_ + "'.");
        }
    }
    // The task captures its result by value, so it needs neither this object nor the locals when
    // it runs.
    MainLoop::Post([done = std::move(done), accepted] {
        if (done) done(accepted);
    });
}

void LocalGamesService::ShowLeaderboard(const std::string& leaderboard) {
    engine::Log::Info("[Leaderboard] " + leaderboard);
    int rank = 0;
    for (const Row& row : Rows(leaderboard)) {
        engine::Log::Info(fmt::format("[Leaderboard] {0}. {1} {2} ({3})", ++rank, row.name, row.score,
                                      row.time.ToString()));
    }
}

// The start and collection arguments are ignored: the result is taken from the top of the one
// local table.
void LocalGamesService::LoadScores(const std::string& leaderboard, LeaderboardStart, int rowCount,
                                   LeaderboardCollection, LeaderboardTimeSpan timeSpan,
                                   std::function<void(std::vector<ScoreEntry>)> done) {
    const engine::DateTime now = engine::WallClock::Now();
    std::vector<ScoreEntry> entries;
    for (const Row& row : Rows(leaderboard)) {
        // Daily compares calendar dates, while Weekly is a sliding window of 604800 seconds. At
        // 10:00 on 8 April, a row from 23:00 on 7 April is out of Daily, and one from 10:00 on 1
        // April is just still in Weekly.
        if (timeSpan == LeaderboardTimeSpan::Daily && row.time.Date() != now.Date()) continue;
        if (timeSpan == LeaderboardTimeSpan::Weekly && now.SecondsSince(row.time) > 7 * 86400.0) continue;
        // Counted after the time filter, so skipped rows do not use up the limit. A rowCount of
        // zero or less gives an empty list.
        if (static_cast<int>(entries.size()) >= rowCount) break;
        // The rank is the place among the kept rows: if the best row falls outside the span, the
        // next one gets rank 1.
        entries.push_back(ScoreEntry{row.userId, static_cast<int>(entries.size()) + 1, row.score});
    }
    MainLoop::Post([done = std::move(done), entries = std::move(entries)] {
        if (done) done(entries);
    });
}

void LocalGamesService::LoadUsers(const std::vector<std::string>& userIds,
                                  std::function<void(std::vector<UserProfile>)> done) {
    std::vector<UserProfile> profiles;
    std::set<std::string> seen;
    const Json doc = ReadDocument();
    for (const std::string& id : userIds) {
        // A repeated id gives one profile, at its first position.
        if (!seen.insert(id).second) continue;
        // The local name comes from the constructor, so it is found even with no stored row and
        // overrides a name in the file.
        if (id == kLocalPlayerId) {
            profiles.push_back({id, playerName_});
            continue;
        }
        // The first board holding a readable row for the id supplies the name; an id found on none
        // gets no profile.
        for (const auto& [board, rows] : doc.at("leaderboards").items()) {
            if (!rows.is_array()) continue;
            auto row = std::find_if(rows.begin(), rows.end(), [&](const Json& r) {
                auto parsed = RowFromJson(r);
                return parsed && parsed->userId == id;
            });
            if (row != rows.end()) {
                // The search has already parsed this element successfully, so the optional holds a
                // row.
                profiles.push_back({id, RowFromJson(*row)->name});
                break;
            }
        }
    }
    MainLoop::Post([done = std::move(done), profiles = std::move(profiles)] {
        if (done) done(profiles);
    });
}

}  // namespace Orvane::Toolkits
