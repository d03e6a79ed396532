/*
 * Converts moments to and from two text forms. The binary form holds a UTC instant as a decimal
 * number: 100-nanosecond ticks in the low 62 bits, with flag bits above them. The culture form is
 * a month-first local date with a 12-hour clock. Both readers are strict and return no value for
 * text they cannot take whole, leaving the caller to choose what a bad date means.
 */
#include "state/DateCodec.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace {
constexpr std::int64_t kTicksAt1970 = 621355968000000000LL;
constexpr std::int64_t kMaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999
constexpr std::uint64_t kLocalFlag = 0x8000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;

// Reads digits from i and moves i past them. It fails on too few digits and also when another
// digit follows the maximum, so "123/" is refused as a month rather than split. After a failure i
// and out may have changed, so the caller has to give up.
bool readNumber(const std::string& s, std::size_t& i, int minDigits, int maxDigits, int& out) {
    std::size_t start = i;
    out = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && static_cast<int>(i - start) < maxDigits)
        out = out * 10 + (s[i++] - '0');
    int n = static_cast<int>(i - start);
    return n >= minDigits && (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])));
}

bool expect(const std::string& s, std::size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

// The month must be 1 to 12, as it indexes the table directly. 2000 is a leap year by the 400
// rule, while 1900 is not.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}
}  // namespace

std::string DateCodec::toBinaryText(std::int64_t utcMillis) {
    std::int64_t ticks = utcMillis * 10000 + kTicksAt1970;
    // Setting the top bit makes the signed value negative, so the text begins with a minus sign.
    std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalFlag;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> DateCodec::fromBinaryText(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // The mask drops the two top bits, so the flag written by toBinaryText does not disturb the
    // ticks.
    std::int64_t ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & kTicksMask);
    if (ticks > kMaxTicks) return std::nullopt;
    // Floor division keeps instants before 1970 right.
    std::int64_t rel = ticks - kTicksAt1970;
    // One tick before 1970 gives rel = -1 and so -1 ms; plain division would round it to 0.
    std::int64_t ms = rel >= 0 ? rel / 10000 : -((-rel + 9999) / 10000);
    return ms;
}

std::string DateCodec::toCultureText(const LocalDateTime& t) {
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, hour12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buf;
}

std::optional<LocalDateTime> DateCodec::fromCultureText(const std::string& s) {
    LocalDateTime t;
    std::size_t i = 0;
    int hour12 = 0;
    if (!readNumber(s, i, 1, 2, t.month) || !expect(s, i, '/')) return std::nullopt;
    if (!readNumber(s, i, 1, 2, t.day) || !expect(s, i, '/')) return std::nullopt;
    if (!readNumber(s, i, 4, 4, t.year) || !expect(s, i, ' ')) return std::nullopt;
    if (!readNumber(s, i, 1, 2, hour12) || !expect(s, i, ':')) return std::nullopt;
    if (!readNumber(s, i, 2, 2, t.minute) || !expect(s, i, ':')) return std::nullopt;
    if (!readNumber(s, i, 2, 2, t.second) || !expect(s, i, ' ')) return std::nullopt;
    std::string ampm = s.substr(i);
    if (ampm != "AM" && ampm != "PM") return std::nullopt;
    // The month is checked before daysInMonth is called, which keeps the table index in range. No
    // test for negative numbers is needed, as readNumber accepts digits only.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month))
        return std::nullopt;
    if (hour12 < 1 || hour12 > 12 || t.minute > 59 || t.second > 59) return std::nullopt;
    // 12 % 12 is 0, so 12 AM gives hour 0 and 12 PM gives 12, while 1 PM gives 13.
    t.hour = hour12 % 12 + (ampm == "PM" ? 12 : 0);
    return t;
}
