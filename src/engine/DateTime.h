#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A local date and time to the millisecond, with no time zone: the player's calendar is what matters
/// (days, months, day changes), so values are compared as the wall shows them.
class DateTime {
  public:
    DateTime() = default;
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime FromUnixMilliseconds(int64_t ms) { return DateTime(ms); }
    /// Reads "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd"; nothing else.
    static std::optional<DateTime> Parse(std::string_view text);

    struct Parts {
        int year, month, day, hour, minute, second, millisecond;
    };
    /// All the parts below at once (the calendar date is worked out once, not per part).
    Parts ToParts() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    /// 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    /// 1 … 366.
    int DayOfYear() const;
    DateTime Date() const;

    DateTime AddMilliseconds(int64_t ms) const { return DateTime(ms_ + ms); }
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(int days) const { return DateTime(ms_ + int64_t(days) * 86'400'000); }
    /// Keeps the day of the month where the target month has it, else the month's last day.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    /// "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    /// "yyyy-MM-dd".
    std::string ToDateString() const;
    /// Whole days since 1970-01-01 of the date part.
    int64_t DayNumber() const;
    int64_t UnixMilliseconds() const { return ms_; }
    double SecondsSince(const DateTime& earlier) const { return double(ms_ - earlier.ms_) / 1000.0; }

    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    auto operator<=>(const DateTime&) const = default;

  private:
    explicit DateTime(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

}  // namespace engine
