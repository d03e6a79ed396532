#pragma once
// The two date forms kept in the store: the 64-bit binary date ("LastGameTime") and the culture
// text ("LoginDayTime"). The culture is fixed to en-US: short date then long time,
// "12/23/2026 9:05:07 PM".
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Clock.h"

class DateCodec {
public:
    // 100-ns ticks since 0001-01-01 of a UTC instant given in milliseconds since 1970, with bit 63 set
    // to mark a local time; written as a signed decimal.
    static std::string toBinaryText(std::int64_t utcMillis);
    // The UTC instant (milliseconds since 1970) of a binary date text; empty when it does not parse
    // or lies outside the calendar.
    static std::optional<std::int64_t> fromBinaryText(const std::string& text);

    static std::string toCultureText(const LocalDateTime& local);
    // Empty when the text is not a date in the culture's general form.
    static std::optional<LocalDateTime> fromCultureText(const std::string& text);
};
