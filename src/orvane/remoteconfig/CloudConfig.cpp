/*
 * Holds the game's tunable values, starting from built-in defaults, and overlays them with a saved
 * record and with remote config. A table binds named values to a key, a type and a pair of get and
 * set functions; loading, updating and saving all walk this table. Load reads the record from the
 * preferences. UpdateConfig applies the remote values once, reports the test tag, raises the
 * update event and saves the result. Both copy the ad values into AppSettings through
 * UpdateValues, and all of them work on the one Values object that V() returns.
 */
#include "orvane/remoteconfig/CloudConfig.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "engine/JsonField.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RunScope.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/platform/JsonNumbers.h"
#include "orvane/remoteconfig/FirebaseRemoteConfig.h"

namespace Orvane::Toolkits {

namespace {

using OrderedJson = nlohmann::ordered_json;

// These defaults apply when neither the saved record nor remote config supplies a value. The table
// reaches the fields through member pointers, so a new field needs a row in BuildTable to be
// loaded, updated and saved.
struct Values {
    bool haveHome = true;
    bool isStart = true;
    bool isRestart = true;
    int reviveTime = 5;
    int reviveLimit = 1;
    int reviveLevel = 0;
    float autoStartTime = 8.0f;
    int dailyOpenLevel = 0;
    int dailyWinScore = 600;
    bool dailyCanRevive = true;
    int rateLevel = 3;
    bool rateLoop = true;
    int defRotateCount = 1;
    int defOneBlockCount = 1;
    // An empty optional means that no tag was given. It is saved as JSON null, which keeps it
    // apart from an empty text.
    std::optional<std::string> ABTestTag;
    bool bannerEnabled = true;
    int bannerReloadTime = 30;
    int isSafeLevel = 3;
    int isSafeTime = 600;
    int isLevel = 1;
    float isCdTime = 30.0f;
    bool isFocusEnabled = true;
    float isFocusTime = 1.0f;
    bool isReplaceReward = true;
    bool isRevenueFirst = false;
    bool newUserV1 = false;
    bool newUserV2 = false;
    bool nativeNotification = true;

    GuideOPTS guideOPTS;
    PushLocalOPTS pushLocalOPTS;
    ThemeOPTS themeOPTS;
    ThemeRandomOPTS themeRandomOPTS;
    AdNewUserOPTS adNewUserOPTS;
    // Lets UpdateConfig do its work only once. It has no table row, so it is not saved and a new
    // Values starts with false.
    bool updated = false;
};

// The static is constructed on the first call, so static initialisation order in other files does
// not matter. The table's functions call this each time instead of keeping a reference to the
// values.
Values& V() {
    static engine::RunLocal<Values> values;
    return values;
}

engine::OwnedEvent<CloudConfig>& UpdateEvent() {
    static engine::OwnedEvent<CloudConfig> event;
    return event;
}

// A remote value that would break the game (a banner reload every frame, a countdown that never ends)
// is refused with a warning; the property keeps the value it had.
template <class T>
void SetChecked(const char* name, T& target, T value, bool (*inRange)(T)) {
    // Without a check function any value is taken. With Positive, a reviveTime of 0 is refused and
    // the current 5 stays.
    if (inRange && !inRange(value)) {
        engine::Log::Warning(
            fmt::format("[CloudConfig] {0} = {1} is out of range; it stays {2}", name, value, target));
        return;
    }
    target = value;
}

bool Positive(int value) {
    return value > 0;
}
bool Finite(float value) {
    return std::isfinite(value);
}

// Builds the table row for one field. T picks the kind, the type name and the JSON conversion at
// compile time; a type outside the four branches would get no get or set here. A nullopt key keeps
// the row out of the remote overlay and the saved record. The check function is used for int and
// float only.
template <class T>
CloudProperty Plain(const char* name, std::optional<std::string> key, T Values::*member,
                    bool (*inRange)(T) = nullptr) {
    CloudProperty p;
    p.name = name;
    p.cfgName = std::move(key);
    if constexpr (std::is_same_v<T, bool>) {
        p.type = CloudPropertyType::Bool;
        p.typeName = "Boolean";
        p.get = [member] { return OrderedJson(V().*member); };
        p.set = [member](const OrderedJson& j) { V().*member = j.get<bool>(); };
    } else if constexpr (std::is_same_v<T, int>) {
        p.type = CloudPropertyType::Int;
        p.typeName = "Int32";
        p.get = [member] { return OrderedJson(V().*member); };
        p.set = [name, member, inRange](const OrderedJson& j) {
            SetChecked(name, V().*member, j.get<int>(), inRange);
        };
    } else if constexpr (std::is_same_v<T, float>) {
        p.type = CloudPropertyType::Float;
        p.typeName = "Single";
        // FloatToJson keeps the saved number short: 1.1f is stored as 1.1 and not as its widened
        // double.
        p.get = [member] { return OrderedJson(FloatToJson(V().*member)); };
        p.set = [name, member, inRange](const OrderedJson& j) {
            SetChecked(name, V().*member, static_cast<float>(j.get<double>()), inRange);
        };
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        p.type = CloudPropertyType::String;
        p.typeName = "String";
        p.get = [member] { return V().*member ? OrderedJson(*(V().*member)) : OrderedJson(nullptr); };
        p.set = [member](const OrderedJson& j) {
            if (j.is_null())
                (V().*member).reset();
            else
                V().*member = j.get<std::string>();
        };
    }
    return p;
}

// A text property that is the JSON view of an option record.
template <class R>
CloudProperty Options(const char* name, const char* key, R Values::*member) {
    CloudProperty p;
    p.name = name;
    p.cfgName = key;
    p.type = CloudPropertyType::String;
    p.typeName = "String";
    p.get = [member] { return OrderedJson((V().*member).ToJson()); };
    p.set = [name, member](const OrderedJson& j) {
        if (!j.is_string()) return;
        // Parsing works on a copy, so a text that fails the range check leaves the stored record
        // untouched.
        R record = V().*member;
        R::FromJson(record, j.get<std::string>());
        // The check is compiled only for record types that have InRange; the others are taken as
        // parsed.
        if constexpr (requires { record.InRange(); }) {
            if (!record.InRange()) {
                engine::Log::Warning(
                    fmt::format("[CloudConfig] {0} is out of range; it stays as it was", name));
                return;
            }
        }
        V().*member = std::move(record);
    };
    return p;
}

// The second argument is both the remote key and the key in the saved record, so renaming one
// abandons values saved under the old key. Rows with nullopt are listed but neither updated nor
// saved. Row order is also the order of the updates, the log lines and the saved object, since
// ordered_json keeps insertion order.
std::vector<CloudProperty> BuildTable() {
    std::vector<CloudProperty> t;
    t.push_back(Plain("haveHome", "have_home", &Values::haveHome));
    t.push_back(Plain("isStart", "is_start", &Values::isStart));
    t.push_back(Plain("isRestart", "is_restart", &Values::isRestart));
    t.push_back(Plain("reviveTime", "revive_time", &Values::reviveTime, Positive));
    t.push_back(Plain("reviveLimit", "revive_limit", &Values::reviveLimit));
    t.push_back(Plain("reviveLevel", "revive_level", &Values::reviveLevel));
    t.push_back(Plain("autoStartTime", "auto_start_time", &Values::autoStartTime));
    t.push_back(Plain("dailyOpenLevel", "daily_open_level", &Values::dailyOpenLevel));
    t.push_back(Plain("dailyWinScore", "daily_win_score", &Values::dailyWinScore));
    t.push_back(Plain("dailyCanRevive", "daily_can_revive", &Values::dailyCanRevive));
    t.push_back(Plain("rateLevel", "rate_level", &Values::rateLevel));
    t.push_back(Plain("rateLoop", "rate_loop", &Values::rateLoop));
    t.push_back(Options("guideOPTSJson", "new_guide_opts", &Values::guideOPTS));
    t.push_back(Options("pushLocalOPTSJson", "push_local_opts", &Values::pushLocalOPTS));
    t.push_back(Options("themeOPTSJson", "theme_opts", &Values::themeOPTS));
    t.push_back(Options("themeRandomOPTSJson", "theme_random_opts", &Values::themeRandomOPTS));
    t.push_back(Plain("defRotateCount", std::nullopt, &Values::defRotateCount));
    t.push_back(Plain("defOneBlockCount", std::nullopt, &Values::defOneBlockCount));
    t.push_back(Plain("ABTestTag", "ab_test_tag", &Values::ABTestTag));
    t.push_back(Plain("bannerEnabled", std::nullopt, &Values::bannerEnabled));
    t.push_back(Plain("bannerReloadTime", "banner_reload_time", &Values::bannerReloadTime, Positive));
    t.push_back(Plain("isSafeLevel", "is_safe_level", &Values::isSafeLevel));
    t.push_back(Plain("isSafeTime", "is_safe_time", &Values::isSafeTime));
    t.push_back(Plain("isLevel", "is_level", &Values::isLevel));
    // The key is not the property's name in snake case here, nor for newUserV1 and newUserV2
    // below, so keys cannot be derived from names.
    t.push_back(Plain("isCdTime", "is_time", &Values::isCdTime, Finite));
    t.push_back(Plain("isFocusEnabled", "is_focus_enabled", &Values::isFocusEnabled));
    t.push_back(Plain("isFocusTime", "is_focus_time", &Values::isFocusTime));
    t.push_back(Plain("isReplaceReward", "is_replace_reward", &Values::isReplaceReward));
    t.push_back(Plain("isRevenueFirst", "is_revenue_first", &Values::isRevenueFirst));
    t.push_back(Plain("newUserV1", "spis_ltv_once", &Values::newUserV1));
    t.push_back(Plain("newUserV2", "is_ltv_once", &Values::newUserV2));
    t.push_back(Plain("nativeNotification", "native_notification", &Values::nativeNotification));
    return t;
}

void UnsupportedType(const CloudProperty& p) {
    engine::Log::Warning(fmt::format("[CloudConfig] 未支持的属性类型。P:{0} T:{1}", p.name, p.typeName));
}

// The saved value in the property's own kind, or a description of why it is not.
OrderedJson ConvertSaved(const CloudProperty& p, const nlohmann::json& value) {
    std::string error;
    // A case returns when the value fits. Otherwise its break leads to the throw at the end, which
    // LoadProperties catches and logs for that one property.
    switch (p.type) {
        case CloudPropertyType::Int: {
            int32_t v = 0;
            if (engine::JsonTo(value, v, error)) return OrderedJson(v);
            break;
        }
        case CloudPropertyType::Long: {
            int64_t v = 0;
            if (engine::JsonTo(value, v, error)) return OrderedJson(v);
            break;
        }
        case CloudPropertyType::Float: {
            float v = 0;
            if (engine::JsonTo(value, v, error)) return OrderedJson(double(v));
            break;
        }
        case CloudPropertyType::Double: {
            double v = 0;
            if (engine::JsonTo(value, v, error)) return OrderedJson(v);
            break;
        }
        case CloudPropertyType::Bool: {
            bool v = false;
            if (engine::JsonTo(value, v, error)) return OrderedJson(v);
            break;
        }
        case CloudPropertyType::String:
        case CloudPropertyType::Record: {
            // Null is let through because the record holds it for an ABTestTag without a value;
            // the setter then clears the optional.
            if (value.is_null()) return OrderedJson(nullptr);
            std::string v;
            if (engine::JsonTo(value, v, error)) return OrderedJson(v);
            break;
        }
        case CloudPropertyType::Unsupported:
            break;
    }
    throw std::invalid_argument(error);
}

}  // namespace

// --- properties ---

bool CloudConfig::haveHome() {
    return V().haveHome;
}
bool CloudConfig::isStart() {
    return V().isStart;
}
bool CloudConfig::isRestart() {
    return V().isRestart;
}
int CloudConfig::reviveTime() {
    return V().reviveTime;
}
int CloudConfig::reviveLimit() {
    return V().reviveLimit;
}
int CloudConfig::reviveLevel() {
    return V().reviveLevel;
}
float CloudConfig::autoStartTime() {
    return V().autoStartTime;
}
int CloudConfig::dailyOpenLevel() {
    return V().dailyOpenLevel;
}
int CloudConfig::dailyWinScore() {
    return V().dailyWinScore;
}
// Changes the value in memory only, with no event and no save. It reaches the record at the next
// Save.
void CloudConfig::SetDailyWinScore(int value) {
    V().dailyWinScore = value;
}
bool CloudConfig::dailyCanRevive() {
    return V().dailyCanRevive;
}
int CloudConfig::rateLevel() {
    return V().rateLevel;
}
bool CloudConfig::rateLoop() {
    return V().rateLoop;
}
std::string CloudConfig::guideOPTSJson() {
    return V().guideOPTS.ToJson();
}
std::string CloudConfig::pushLocalOPTSJson() {
    return V().pushLocalOPTS.ToJson();
}
std::string CloudConfig::themeOPTSJson() {
    return V().themeOPTS.ToJson();
}
std::string CloudConfig::themeRandomOPTSJson() {
    return V().themeRandomOPTS.ToJson();
}
int CloudConfig::defRotateCount() {
    return V().defRotateCount;
}
int CloudConfig::defOneBlockCount() {
    return V().defOneBlockCount;
}
// This refers into the shared values, as do the option getters below, so a later update shows
// through it. Copy the result to keep the present state.
const std::optional<std::string>& CloudConfig::ABTestTag() {
    return V().ABTestTag;
}
bool CloudConfig::bannerEnabled() {
    return V().bannerEnabled;
}
int CloudConfig::bannerReloadTime() {
    return V().bannerReloadTime;
}
int CloudConfig::isSafeLevel() {
    return V().isSafeLevel;
}
int CloudConfig::isSafeTime() {
    return V().isSafeTime;
}
int CloudConfig::isLevel() {
    return V().isLevel;
}
float CloudConfig::isCdTime() {
    return V().isCdTime;
}
bool CloudConfig::isFocusEnabled() {
    return V().isFocusEnabled;
}
float CloudConfig::isFocusTime() {
    return V().isFocusTime;
}
bool CloudConfig::isReplaceReward() {
    return V().isReplaceReward;
}
bool CloudConfig::isRevenueFirst() {
    return V().isRevenueFirst;
}
bool CloudConfig::newUserV1() {
    return V().newUserV1;
}
bool CloudConfig::newUserV2() {
    return V().newUserV2;
}
bool CloudConfig::nativeNotification() {
    return V().nativeNotification;
}

const GuideOPTS& CloudConfig::guideOPTS() {
    return V().guideOPTS;
}
const PushLocalOPTS& CloudConfig::pushLocalOPTS() {
    return V().pushLocalOPTS;
}
const ThemeOPTS& CloudConfig::themeOPTS() {
    return V().themeOPTS;
}
const ThemeRandomOPTS& CloudConfig::themeRandomOPTS() {
    return V().themeRandomOPTS;
}
const AdNewUserOPTS& CloudConfig::adNewUserOPTS() {
    return V().adNewUserOPTS;
}

bool CloudConfig::updated() {
    return V().updated;
}
engine::OwnedEvent<CloudConfig>& CloudConfig::onUpdateEvent() {
    return UpdateEvent();
}

const std::vector<CloudProperty>& CloudConfig::Properties() {
    static const std::vector<CloudProperty> table = BuildTable();
    return table;
}

// Makes log text: null becomes empty, booleans become "True" or "False", and strings come without
// the quotes that dump would add. A real 30.0 is written as "30".
std::string CloudConfig::FormatValue(const OrderedJson& value) {
    if (value.is_null()) return "";
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) return DoubleText(value.get<double>());
    return value.dump();
}

// --- the remote overlay ---

void CloudConfig::UpdateProperties(const std::vector<CloudProperty>& table) {
    for (const CloudProperty& p : table) {
        if (!p.cfgName) {
            engine::Log::Info("[CloudConfig] Property(" + p.name + ") no CloudPropertyAttribute");
            continue;
        }
        const std::string& key = *p.cfgName;
        try {
            switch (p.type) {
                // For example, 4294967301 is 2^32 + 5 and is passed on as 5, so the range check in
                // set sees the reduced number.
                case CloudPropertyType::Int: {
                    int64_t v = 0;
                    // Only the low 32 bits of a larger number are kept.
                    if (FirebaseRemoteConfig::TryGetLongConfig(key, v))
                        p.set(OrderedJson(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)))));
                    break;
                }
                case CloudPropertyType::Long: {
                    int64_t v = 0;
                    if (FirebaseRemoteConfig::TryGetLongConfig(key, v)) p.set(OrderedJson(v));
                    break;
                }
                case CloudPropertyType::Float: {
                    double v = 0;
                    if (FirebaseRemoteConfig::TryGetDoubleConfig(key, v))
                        p.set(OrderedJson(double(static_cast<float>(v))));
                    break;
                }
                case CloudPropertyType::Double: {
                    double v = 0;
                    if (FirebaseRemoteConfig::TryGetDoubleConfig(key, v)) p.set(OrderedJson(v));
                    break;
                }
                case CloudPropertyType::Bool: {
                    bool v = false;
                    if (FirebaseRemoteConfig::TryGetBoolConfig(key, v)) p.set(OrderedJson(v));
                    break;
                }
                case CloudPropertyType::String: {
                    std::string v;
                    if (FirebaseRemoteConfig::TryGetStringConfig(key, v)) p.set(OrderedJson(v));
                    break;
                }
                case CloudPropertyType::Record: {
                    std::string v;
                    if (FirebaseRemoteConfig::TryGetStringConfig(key, v) && !v.empty()) p.set(OrderedJson(v));
                    break;
                }
                case CloudPropertyType::Unsupported:
                    UnsupportedType(p);
                    continue;
            }
            // Read back through get, so the log shows the value in force even when set refused the
            // remote one.
            engine::Log::Info(
                fmt::format("[CloudConfig] {0} ({1}) = {2}", p.name, key, FormatValue(p.get())));
        } catch (const std::exception& e) {
            engine::Log::Error("[CloudConfig] GetError. Property(" + p.name + ") \n" + e.what());
        }
    }
}

void CloudConfig::UpdateConfig() {
    if (V().updated) return;
    // Set before the work starts, so a nested call returns at once and listeners of the event
    // already see updated() as true.
    V().updated = true;
    engine::Log::Info("[CloudConfig] Update Remote Config...");
    UpdateProperties(Properties());
    // Done before the event is raised, so listeners find the ad settings in line with the new
    // values.
    UpdateValues();
    // The two analytics services get the tag under different names. A tag from the saved record is
    // reported too when remote config supplies none.
    if (const auto& tag = V().ABTestTag; tag && !tag->empty()) {
        GameAnalytics::SetUserProperty("ABTestTag", *tag);
        ThinkDataAnalytics::UserSet("abtest_tag", *tag);
    }
    UpdateEvent().Raise();
    Save();
}

// Copies one way, from here into the settings, and overwrites what they held. Several names differ
// between the two sides: isSafeLevel becomes protectionValue and isLevel becomes adsFrequency.
// Without a settings object nothing happens.
void CloudConfig::UpdateValues() {
    AppSettings* settings = AppSettings::Get();
    if (!settings) return;
    AdSettingInfo& ads = settings->adSettingInfo;
    ads.protectionValue = V().isSafeLevel;
    ads.adsFrequency = V().isLevel;
    ads.adsCoolDownTime = V().isCdTime;
    ads.enableFocusInterstitial = V().isFocusEnabled;
    ads.focusInterstitialTime = V().isFocusTime;
}

// --- the saved record ---

nlohmann::ordered_json CloudConfig::GetValues(const std::vector<CloudProperty>& table) {
    // Starts as an object, so a table without keys gives {} and not null, which Load would refuse.
    OrderedJson values = OrderedJson::object();
    for (const CloudProperty& p : table) {
        if (!p.cfgName) continue;
        try {
            values[*p.cfgName] = p.get();
        } catch (const std::exception& e) {
            engine::Log::Error("[CloudConfig] GetError. Property(" + p.name + ") \n" + e.what());
        }
    }
    return values;
}

nlohmann::ordered_json CloudConfig::GetValues() {
    return GetValues(Properties());
}

void CloudConfig::Save() {
    auto& store = engine::Preferences::Get();
    // The replace handler substitutes broken UTF-8 in a text; the default handler would throw and
    // the record would not be written. An indent of -1 keeps the JSON on one line.
    store.SetString(kRecordKey, GetValues().dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    store.Flush();
}

// Applies a parsed record to the properties. A key that the record lacks leaves its property
// alone, so a newly added property keeps its default with an older record. Keys without a table
// row are ignored.
void CloudConfig::LoadProperties(const std::vector<CloudProperty>& table, const nlohmann::json& saved) {
    const AppSettings* settings = AppSettings::Get();
    const bool verbose = settings && settings->debugEnabled;
    for (const CloudProperty& p : table) {
        if (!p.cfgName) continue;
        auto it = saved.find(*p.cfgName);
        if (it == saved.end()) continue;
        if (p.type == CloudPropertyType::Unsupported) {
            UnsupportedType(p);
            continue;
        }
        try {
            // A saved value can be refused twice: ConvertSaved throws when the kind is wrong, and
            // set warns when a range check fails, as for a saved bannerReloadTime of 0.
            p.set(ConvertSaved(p, *it));
            if (verbose)
                engine::Log::Info(
                    fmt::format("[CloudConfig] {0} ({1}) = {2}", p.name, *p.cfgName, FormatValue(*it)));
        } catch (const std::exception& e) {
            engine::Log::Error(
                fmt::format("[CloudConfig] GetError. Property({0}) Val:{1} \n", p.name, FormatValue(*it)) +
                e.what());
        }
    }
}

// Leaves updated as it is, so UpdateConfig can still run afterwards. A missing or empty record is
// no error, and the values stay as they are.
void CloudConfig::Load() {
    const std::string text = engine::Preferences::Get().GetString(kRecordKey, "");
    if (!text.empty()) {
        try {
            nlohmann::json saved;
            std::string error;
            if (!engine::ParseJson(text, saved, error)) throw std::invalid_argument(error);
            // Valid JSON can still be an array or a number; it is refused as a whole before any
            // property is touched.
            if (!saved.is_object())
                throw std::invalid_argument(std::string("expected a JSON object, found ") +
                                            saved.type_name());
            LoadProperties(Properties(), saved);
            engine::Log::Info("[CloudConfig] Loaded.");
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[CloudConfig] Load error. \n") + e.what());
        }
    }
    // Placed outside the condition, so the ad settings are filled in without a record and after a
    // failed parse too.
    UpdateValues();
}

// Removes the stored record only. The values in memory stay, and a later Save writes them again.
void CloudConfig::ClearRecord() {
    auto& store = engine::Preferences::Get();
    store.DeleteKey(kRecordKey);
    store.Flush();
}

}  // namespace Orvane::Toolkits
