#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Event.h"
#include "engine/OwnedEvent.h"
#include "orvane/remoteconfig/ConfigClass.h"

namespace Orvane::Toolkits {

/// The value kinds a remote-configuration property can have.
enum class CloudPropertyType { Int, Long, Float, Double, Bool, String, Record, Unsupported };

/// One property of the remote-configuration record. `cfgName` is the remote key it is bound to (the
/// record's "cloud property" mark); properties without one are carried but never fetched or saved.
struct CloudProperty {
    std::string name;
    std::optional<std::string> cfgName;
    CloudPropertyType type = CloudPropertyType::Unsupported;
    /// The type's name as the warnings show it.
    std::string typeName;
    /// The current value: a JSON boolean, integer, real, string or null (an absent text).
    std::function<nlohmann::ordered_json()> get;
    /// Assigns a value of the property's own JSON kind.
    std::function<void(const nlohmann::ordered_json&)> set;
};

/// Every tunable rule that the operators may change without a new build. Starts from the defaults
/// below, is overlaid at start-up with the values saved by the previous run (Load), and at most once per
/// run with the fetched remote values (UpdateConfig), after which the new values are saved, the ad
/// settings record is refreshed and onUpdateEvent fires. Game code only reads it; only dailyWinScore may
/// be written from outside.
class CloudConfig {
  public:
    // --- properties, in declaration order (the order of every pass and of the saved record) ---
    static bool haveHome();
    /// Offer an interstitial when a game, daily challenge or level starts.
    static bool isStart();
    /// Offer an interstitial on restart.
    static bool isRestart();
    /// Revive countdown, seconds.
    static int reviveTime();
    /// Revives allowed per game; 0 means no limit.
    static int reviveLimit();
    /// Revive supply level; 0 or less means off.
    static int reviveLevel();
    static float autoStartTime();
    /// The daily-task button shows when this is 0 or more and the finished classic games reached it.
    static int dailyOpenLevel();
    /// The score that wins a daily challenge.
    static int dailyWinScore();
    static void SetDailyWinScore(int value);
    static bool dailyCanRevive();
    static int rateLevel();
    static bool rateLoop();
    static std::string guideOPTSJson();
    static std::string pushLocalOPTSJson();
    static std::string themeOPTSJson();
    static std::string themeRandomOPTSJson();
    /// Props granted by the get-props dialog (not remote).
    static int defRotateCount();
    static int defOneBlockCount();
    /// The A/B test tag; absent until the remote names one.
    static const std::optional<std::string>& ABTestTag();
    /// Not remote.
    static bool bannerEnabled();
    /// Banner load time-out and retry delay, seconds.
    static int bannerReloadTime();
    /// Interstitials are withheld while the player's finished games are below it.
    static int isSafeLevel();
    static int isSafeTime();
    /// Interstitial every N finished games.
    static int isLevel();
    /// Interstitial cool-down, seconds.
    static float isCdTime();
    static bool isFocusEnabled();
    static float isFocusTime();
    /// An interstitial may stand in for a missing rewarded video.
    static bool isReplaceReward();
    /// Show whichever loaded ad pays more.
    static bool isRevenueFirst();
    static bool newUserV1();
    static bool newUserV2();
    static bool nativeNotification();

    // --- the records behind the four JSON properties, and the carried one ---
    static const GuideOPTS& guideOPTS();
    static const PushLocalOPTS& pushLocalOPTS();
    static const ThemeOPTS& themeOPTS();
    static const ThemeRandomOPTS& themeRandomOPTS();
    static const AdNewUserOPTS& adNewUserOPTS();

    /// The remote overlay has run in this process.
    static bool updated();
    /// Fired once, after the remote overlay. A listener that comes later checks `updated` instead.
    static engine::OwnedEvent<CloudConfig>& onUpdateEvent();

    /// The remote overlay (runs at most once per process).
    static void UpdateConfig();
    /// Copies the pacing values into the ad settings record of the app settings.
    static void UpdateValues();
    /// Remote key → current value over the bound properties, in declaration order.
    static nlohmann::ordered_json GetValues();
    /// Stores GetValues() under "CloudConfig" and flushes the store.
    static void Save();
    /// Overlays the values saved by the previous run, then UpdateValues().
    static void Load();
    /// Deletes the saved record and flushes the store.
    static void ClearRecord();

    /// The property table, in declaration order.
    static const std::vector<CloudProperty>& Properties();
    /// The three passes over any table (the record's own passes use Properties()).
    static void UpdateProperties(const std::vector<CloudProperty>& table);
    static nlohmann::ordered_json GetValues(const std::vector<CloudProperty>& table);
    static void LoadProperties(const std::vector<CloudProperty>& table, const nlohmann::json& saved);
    /// How a value shows in the log lines ("True", "45.5", a text as it is, "" for none).
    static std::string FormatValue(const nlohmann::ordered_json& value);

    static constexpr const char* kRecordKey = "CloudConfig";
};

}  // namespace Orvane::Toolkits
