#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "orvane/localdata/JsonRecord.h"

namespace Orvane::Toolkits {

/// Base of the remote option records. A record lists its members once in Fields(); both JSON directions
/// come from that list, under the members' own names.
template <class Derived>
struct ConfigClass {
    /// Every member (and computed flag) under its own name.
    std::string ToJson() const { return ToJsonText(static_cast<const Derived&>(*this)); }

    /// Replaces `record` with the record that `json` describes. Members the text lacks take the
    /// constructor defaults, not `record`'s previous values; members the record does not have are
    /// ignored. An empty text (what the service answers for a key it does not hold) leaves `record` as
    /// it is; so does a text that is not a JSON object of this record, with a warning.
    static void FromJson(Derived& record, std::string_view json) {
        if (json.empty()) return;
        Derived fresh{};
        JsonReadResult result = FromJsonText(json, fresh);
        if (!result.ok()) {
            std::string message = result.error.empty() ? "the text is not a JSON object" : result.error;
            engine::Log::Warning("[ConfigClass] JsonConvert error. Json:" + std::string(json) +
                                 " E:" + message);
            return;
        }
        record = std::move(fresh);
    }

    bool operator==(const ConfigClass&) const = default;
};

/// The first-play guide's switches.
struct GuideOPTS : ConfigClass<GuideOPTS> {
    /// The guide at all.
    bool enabled = true;
    bool guide1 = true;
    bool guide2 = true;
    bool guide3 = true;
    /// Show a skip button.
    bool skip = false;
    /// Go from the start-up straight into the game while the guide is unfinished.
    bool autoEnter = true;

    static constexpr auto Fields() {
        return std::tuple{Field{"enabled", &GuideOPTS::enabled}, Field{"guide1", &GuideOPTS::guide1},
                          Field{"guide2", &GuideOPTS::guide2},   Field{"guide3", &GuideOPTS::guide3},
                          Field{"skip", &GuideOPTS::skip},       Field{"autoEnter", &GuideOPTS::autoEnter}};
    }
    bool operator==(const GuideOPTS&) const = default;
};

/// The reminder notification scheduled when the game scene starts and on every restart.
struct PushLocalOPTS : ConfigClass<PushLocalOPTS> {
    bool enabled = false;
    std::string title;
    std::string content;
    std::string image = "push_1.png";
    /// The notification style.
    int pushType = 3;
    /// Delay in seconds.
    int64_t intervalTime = 86400;

    /// A delay from now to at most a hundred years on: beyond, the date of the reminder overflows.
    bool InRange() const { return intervalTime >= 0 && intervalTime <= kLongestInterval; }
    static constexpr int64_t kLongestInterval = int64_t{100} * 366 * 86400;

    static constexpr auto Fields() {
        return std::tuple{
            Field{"enabled", &PushLocalOPTS::enabled},   Field{"title", &PushLocalOPTS::title},
            Field{"content", &PushLocalOPTS::content},   Field{"image", &PushLocalOPTS::image},
            Field{"pushType", &PushLocalOPTS::pushType}, Field{"intervalTime", &PushLocalOPTS::intervalTime}};
    }
    bool operator==(const PushLocalOPTS&) const = default;
};

/// The seasonal theme event's window. Dates are local wall time.
struct ThemeOPTS : ConfigClass<ThemeOPTS> {
    /// 1, 2 or 3 name a theme event; anything else (0 included) means none.
    int themeType = 0;
    engine::DateTime beginTime = engine::DateTime::FromParts(2024, 4, 1, 0, 0, 0);
    engine::DateTime endTime = engine::DateTime::FromParts(2024, 4, 30, 23, 59, 59);
    std::string openDate = "JAN 2024";

    /// A theme event whose window holds now (both ends inclusive).
    bool IsOpen() const;
    /// A theme event that has not begun yet.
    bool IsComing() const;

    // The two flags are written for readers of the text and ignored when read.
    static constexpr auto Fields() {
        return std::tuple{
            Field{"themeType", &ThemeOPTS::themeType}, Field{"beginTime", &ThemeOPTS::beginTime},
            Field{"endTime", &ThemeOPTS::endTime},     Field{"openDate", &ThemeOPTS::openDate},
            Computed{"IsOpen", &ThemeOPTS::IsOpen},    Computed{"IsComing", &ThemeOPTS::IsComing}};
    }
    bool operator==(const ThemeOPTS& o) const {
        return themeType == o.themeType && beginTime == o.beginTime && endTime == o.endTime &&
               openDate == o.openDate;
    }
};

/// How a journey level's shape supply is chosen (read when a journey level starts).
struct ThemeRandomOPTS : ConfigClass<ThemeRandomOPTS> {
    int randomType = 0;
    int ValueN = 3;
    int ValueM = 3;

    static constexpr auto Fields() {
        return std::tuple{Field{"randomType", &ThemeRandomOPTS::randomType},
                          Field{"ValueN", &ThemeRandomOPTS::ValueN},
                          Field{"ValueM", &ThemeRandomOPTS::ValueM}};
    }
    bool operator==(const ThemeRandomOPTS&) const = default;
};

/// Carried only; never bound to a remote key.
struct AdNewUserOPTS : ConfigClass<AdNewUserOPTS> {
    bool open = true;
    int count = 2;

    static constexpr auto Fields() {
        return std::tuple{Field{"open", &AdNewUserOPTS::open}, Field{"count", &AdNewUserOPTS::count}};
    }
    bool operator==(const AdNewUserOPTS&) const = default;
};

}  // namespace Orvane::Toolkits
