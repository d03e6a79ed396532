#pragma once
// The device's date and time: UTC plus the local offset. It starts at the real time (or where a
// test or the console sets it) and moves only with the unscaled time of frames and with advance(),
// never outside 0001-01-01 to 9999-12-31 (the dates the store can keep).
#include <chrono>
#include <cstdint>
#include <string>

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    using Millis = std::chrono::milliseconds;

    // UTC milliseconds since 1970-01-01.
    static std::int64_t utcMillis();
    static int utcOffsetMinutes();
    // Local milliseconds since 1970-01-01 (UTC plus the offset).
    static std::int64_t localMillis();
    static LocalDateTime localNow();
    static LocalDateTime toDateTime(std::int64_t millisSinceEpoch);
    static std::int64_t fromDateTime(const LocalDateTime& dt);

    static void setUtc(std::int64_t utcMillis, int offsetMinutes);
    static void setLocal(const LocalDateTime& local, int offsetMinutes);
    static void setOffset(int offsetMinutes);
    static void advance(Millis d);
    // Adds a fraction of a millisecond too, so 1/60 s frames add up without drift.
    static void advanceSeconds(double seconds);
    // Back to the machine's real time and offset.
    static void resetToSystem();

    // "2026-12-23T10:00:00", with "+02:00" or "Z" for an offset; false on bad text.
    static bool parseIso(const std::string& text, LocalDateTime& out, bool& hasOffset, int& offsetMinutes);
    // "90m", "25h", "2d", "30s", "500ms"; false on bad text and on spans longer than that calendar.
    static bool parseDuration(const std::string& text, Millis& out);
    static std::string formatIso(const LocalDateTime& dt);
};
