/*
 * Keeps one simulated date and time as UTC milliseconds plus an offset in minutes, and converts it
 * to and from calendar fields and text. Local time is derived on each read and never stored, so
 * changing the offset leaves the UTC instant alone. Setting and advancing pass through one clamp,
 * while resetting takes the system clock directly. Calendar conversion goes by way of a day count
 * from 1970-01-01.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
struct State {
    // A double, so that the part of a millisecond left by a frame's time is kept between advances.
    double utcMs = 0;
    int offset = 0;
    bool initialised = false;
};
State& st() {
    static State s;
    if (!s.initialised) {
        // Set before the reset, because resetToSystem() calls st() itself and would otherwise
        // recurse without end.
        s.initialised = true;
        Clock::resetToSystem();
    }
    return s;
}

// Days from civil, Howard Hinnant's algorithm.
std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end of the year. For
    // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 584388
    // + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: it splits the days into 400-year eras of 146097 days, then turns
// the March-based month back into a January-based one. January and February belong to the next
// calendar year, hence the final m <= 2.
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// The calendar the stored dates can hold, 0001-01-01 to 9999-12-31 (UTC milliseconds since 1970).
// The clock never leaves it, however far it is moved, so every date it gives can be stored and
// read back.
constexpr double kFirstMs = -62135596800000.0;
constexpr double kLastMs = 253402300799999.0;

// The setters and both advance functions end here, so a move past either end stops at that end.
void moveTo(double utcMs) { st().utcMs = std::clamp(utcMs, kFirstMs, kLastMs); }

// The month must be 1 to 12, since it indexes the table; parseIso checks that before calling. 2000
// is a leap year and 1900 is not.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Needs exactly the given number of digits and moves i past them. On failure i stays at the
// offending character and out holds the digits read so far.
bool readInt(const std::string& s, std::size_t& i, int digits, int& out) {
    out = 0;
    for (int k = 0; k < digits; ++k, ++i) {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
}  // namespace

std::int64_t Clock::utcMillis() { return static_cast<std::int64_t>(std::floor(st().utcMs)); }
int Clock::utcOffsetMinutes() { return st().offset; }
std::int64_t Clock::localMillis() { return utcMillis() + static_cast<std::int64_t>(st().offset) * 60000; }
LocalDateTime Clock::localNow() { return toDateTime(localMillis()); }

LocalDateTime Clock::toDateTime(std::int64_t ms) {
    // Division truncates toward zero, so negative times are rounded down by hand to keep rem
    // within 0 to 86399999. For -1 ms, days is -1 and rem is 86399999, which is 1969-12-31
    // 23:59:59.999.
    std::int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    std::int64_t rem = ms - days * 86400000;
    LocalDateTime dt;
    civilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rem / 3600000);
    dt.minute = static_cast<int>(rem / 60000 % 60);
    dt.second = static_cast<int>(rem / 1000 % 60);
    dt.millisecond = static_cast<int>(rem % 1000);
    return dt;
}

std::int64_t Clock::fromDateTime(const LocalDateTime& dt) {
    std::int64_t days = daysFromCivil(dt.year, static_cast<unsigned>(dt.month), static_cast<unsigned>(dt.day));
    return days * 86400000 + static_cast<std::int64_t>(dt.hour) * 3600000 + dt.minute * 60000 + dt.second * 1000 +
           dt.millisecond;
}

void Clock::setUtc(std::int64_t utcMs, int offsetMinutes) {
    State& s = st();
    moveTo(static_cast<double>(utcMs));
    s.offset = offsetMinutes;
}

void Clock::setLocal(const LocalDateTime& local, int offsetMinutes) {
    // The offset is what local time is ahead of UTC, so it is subtracted: 10:00 at +120 is stored
    // as 08:00 UTC.
    setUtc(fromDateTime(local) - static_cast<std::int64_t>(offsetMinutes) * 60000, offsetMinutes);
}

void Clock::setOffset(int offsetMinutes) { st().offset = offsetMinutes; }
void Clock::advance(Millis d) { moveTo(st().utcMs + static_cast<double>(d.count())); }
void Clock::advanceSeconds(double seconds) { moveTo(st().utcMs + seconds * 1000.0); }

void Clock::resetToSystem() {
    State& s = st();
    auto now = std::chrono::system_clock::now();
    s.utcMs = static_cast<double>(std::chrono::duration_cast<Millis>(now.time_since_epoch()).count());
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, so 7200 becomes 120 minutes.
    s.offset = static_cast<int>(local.tm_gmtoff / 60);
}

// Walks the text once with i as the cursor and succeeds only if all of it is used. The outputs are
// reset first and filled along the way, so after a false return they may hold part of a date.
bool Clock::parseIso(const std::string& s, LocalDateTime& dt, bool& hasOffset, int& offsetMinutes) {
    std::size_t i = 0;
    dt = {};
    hasOffset = false;
    offsetMinutes = 0;
    if (!readInt(s, i, 4, dt.year) || i >= s.size() || s[i++] != '-') return false;
    if (!readInt(s, i, 2, dt.month) || i >= s.size() || s[i++] != '-') return false;
    if (!readInt(s, i, 2, dt.day)) return false;
    // A day past the month's end would silently become a day of the next month.
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > daysInMonth(dt.year, dt.month)) return false;
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
        ++i;
        if (!readInt(s, i, 2, dt.hour) || i >= s.size() || s[i++] != ':') return false;
        if (!readInt(s, i, 2, dt.minute)) return false;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!readInt(s, i, 2, dt.second)) return false;
            if (i < s.size() && s[i] == '.') {
                ++i;
                int frac = 0, n = 0;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                    // Digits after the third are skipped, not rounded, and shorter fractions are
                    // padded below: ".5" gives 500 and ".123456" gives 123.
                    if (n < 3) frac = frac * 10 + (s[i] - '0'), ++n;
                    ++i;
                }
                while (n < 3) frac *= 10, ++n;
                dt.millisecond = frac;
            }
        }
        if (dt.hour > 23 || dt.minute > 59 || dt.second > 59) return false;
    }
    // Without an offset hasOffset stays false, which lets the caller tell this from an explicit
    // "Z" with offset 0.
    if (i == s.size()) return true;
    if (s[i] == 'Z' && i + 1 == s.size()) {
        hasOffset = true;
        return true;
    }
    if (s[i] != '+' && s[i] != '-') return false;
    int sign = s[i++] == '-' ? -1 : 1;
    int hh = 0, mm = 0;
    if (!readInt(s, i, 2, hh)) return false;
    // The colon is optional: "+05:30" and "+0530" both give 330, and "-05:30" gives -330.
    if (i < s.size() && s[i] == ':') ++i;
    if (!readInt(s, i, 2, mm) || i != s.size() || hh > 18 || mm > 59) return false;
    hasOffset = true;
    offsetMinutes = sign * (hh * 60 + mm);
    return true;
}

bool Clock::parseDuration(const std::string& s, Millis& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    std::size_t start = i;
    // scale is 0 until the decimal point, then shrinks tenfold per digit. In "1.5h", v is 1, the
    // point sets scale to 1, the 5 adds 5 * 0.1, and 1.5 hours become 5400000 ms.
    double v = 0, scale = 0;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) {
        if (s[i] == '.') {
            if (scale != 0) return false;
            scale = 1;
        } else if (scale == 0) {
            v = v * 10 + (s[i] - '0');
        } else {
            scale /= 10;
            v += (s[i] - '0') * scale;
        }
        ++i;
    }
    if (i == start) return false;
    // Everything after the number must match a unit exactly, so a bare number or a trailing space
    // is refused.
    std::string unit = s.substr(i);
    double ms;
    if (unit == "ms")
        ms = v;
    else if (unit == "s")
        ms = v * 1000;
    else if (unit == "m")
        ms = v * 60000;
    else if (unit == "h")
        ms = v * 3600000;
    else if (unit == "d")
        ms = v * 86400000;
    else
        return false;
    // Longer than the whole calendar means nothing to the clock, and would not fit the count.
    if (!(ms <= kLastMs - kFirstMs)) return false;
    // The sign is applied only now, so the limit above holds for both directions. Halves round
    // away from zero: "0.5ms" gives 1. On failure out is left untouched.
    out = Millis(static_cast<std::int64_t>(std::llround(neg ? -ms : ms)));
    return true;
}

// Milliseconds and the offset are not written, so text read back through parseIso has millisecond
// 0 and hasOffset false.
std::string Clock::formatIso(const LocalDateTime& dt) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour, dt.minute,
                  dt.second);
    return buf;
}
