/*
 * Converts between a signed count of milliseconds since 1970-01-01 00:00 and calendar parts.
 * Reading splits the count into a day number, rounded down so that moments before 1970 still get a
 * time of day from 0 up, and the milliseconds left in that day; CivilFromDays then turns the day
 * number into a date. Building goes the other way, through DaysFromCivil. The count is the only
 * state, so each getter works its part out anew.
 */
#include "engine/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr int64_t kMsPerDay = 86'400'000;

// Howard Hinnant's days-from-civil and its inverse: exact for the proleptic Gregorian calendar.
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March here, which puts the leap day at the very end: January and
    // February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The -399 makes the division round down: year -1 gives
    // era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February month 11; the unsigned sum wraps to the right value for
    // -3. 1 April gives (153 + 2) / 5 = 31, the days of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int y;
    unsigned m, d;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing: the era's last day, 146096, gives 145999 / 365 =
    // 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe) + static_cast<int>(era) * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp 10 and 11 are January and February, which the return line moves back into the next
    // calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division rounds toward zero, so one is taken off when a remainder is left and the signs
    // differ: -1 ms lies in day -1, not day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    // Parts are not checked: hour 24 or 31 April run on into the next day. Parse does its own
    // checks before it calls this.
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(days * kMsPerDay + ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    auto digits = [&](size_t at, size_t n, int& out) {
        if (at + n > text.size()) return false;
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    // The length is tested before text[4] and text[7] are read.
    if (!(digits(0, 4, y) && text.size() >= 10 && text[4] == '-' && digits(5, 2, mo) && text[7] == '-' &&
          digits(8, 2, d)))
        return std::nullopt;
    // Ten characters are a date alone and leave the time at midnight; any other length but 19 is
    // refused.
    if (text.size() != 10) {
        if (!(text.size() == 19 && text[10] == ' ' && digits(11, 2, h) && text[13] == ':' &&
              digits(14, 2, mi) && text[16] == ':' && digits(17, 2, s)))
            return std::nullopt;
    }
    // Only upper limits are needed for the time, since digits lets no sign through. "2023-02-29"
    // fails against DaysInMonth.
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return FromParts(y, mo, d, h, mi, s);
}

int64_t DateTime::DayNumber() const {
    return FloorDiv(ms_, kMsPerDay);
}
DateTime::Parts DateTime::ToParts() const {
    const int64_t day = DayNumber();
    const Civil date = CivilFromDays(day);
    const auto time = static_cast<int>(ms_ - day * kMsPerDay);
    return {date.y,           static_cast<int>(date.m), static_cast<int>(date.d),
            time / 3'600'000, time / 60'000 % 60,       time / 1000 % 60,
            time % 1000};
}

int DateTime::Year() const {
    return CivilFromDays(DayNumber()).y;
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(DayNumber()).m);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(DayNumber()).d);
}
int DateTime::Hour() const {
    return static_cast<int>((ms_ - DayNumber() * kMsPerDay) / 3'600'000);
}
int DateTime::Minute() const {
    return static_cast<int>((ms_ - DayNumber() * kMsPerDay) / 60'000 % 60);
}
int DateTime::Second() const {
    return static_cast<int>((ms_ - DayNumber() * kMsPerDay) / 1000 % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>((ms_ - DayNumber() * kMsPerDay) % 1000);
}
// Adding 7 keeps the sum from going negative before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((DayNumber() % 7) + 7 + 4) % 7);
}
int DateTime::DayOfYear() const {
    return static_cast<int>(DayNumber() - DaysFromCivil(Year(), 1, 1)) + 1;
}
DateTime DateTime::Date() const {
    return DateTime(DayNumber() * kMsPerDay);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(ms_ + static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

DateTime DateTime::AddMonths(int months) const {
    // Months are counted from year 0 so that a step in either direction carries into the year.
    // 2024-01-31 plus one month gives total 24289, so year 2024 and month 2, with the day cut to
    // 29.
    const int total = Year() * 12 + (Month() - 1) + months;
    const int y = static_cast<int>(FloorDiv(total, 12));
    const int m = total - y * 12 + 1;
    const int d = std::min(Day(), DaysInMonth(y, m));
    const int64_t timeOfDay = ms_ - DayNumber() * kMsPerDay;
    return DateTime(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) * kMsPerDay +
                    timeOfDay);
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buf;
}

std::string DateTime::ToDateString() const {
    return ToString().substr(0, 10);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Answering 0 means no day from 1 up fits a month that does not exist.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace engine
