// The stored date forms and the clock's own texts, read from any bytes: whatever is accepted prints
// back to text that reads as the same moment, and every accepted date is a real calendar date.
#include <chrono>
#include <string>

#include "FuzzTargets.h"
#include "platform/core/Clock.h"
#include "state/DateCodec.h"

namespace {
bool sameMoment(const LocalDateTime& a, const LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

// The calendar's own answer: a date that the day count turns back into itself.
bool onTheCalendar(const LocalDateTime& t) { return sameMoment(Clock::toDateTime(Clock::fromDateTime(t)), t); }

void binaryForm(const std::string& text) {
    auto ms = DateCodec::fromBinaryText(text);
    if (!ms) return;
    auto again = DateCodec::fromBinaryText(DateCodec::toBinaryText(*ms));
    if (!again || *again != *ms) FuzzTargets::broken("a binary date reads back as the same instant");
    LocalDateTime t = Clock::toDateTime(*ms);
    if (Clock::fromDateTime(t) != *ms) FuzzTargets::broken("a binary date's calendar date is the same instant");
    auto culture = DateCodec::fromCultureText(DateCodec::toCultureText(t));
    if (!culture || !sameMoment(*culture, t))
        FuzzTargets::broken("a binary date prints as culture text that reads back");
}

void cultureText(const std::string& text) {
    auto t = DateCodec::fromCultureText(text);
    if (!t) return;
    if (!onTheCalendar(*t)) FuzzTargets::broken("culture text reads only real dates");
    auto again = DateCodec::fromCultureText(DateCodec::toCultureText(*t));
    if (!again || !sameMoment(*again, *t)) FuzzTargets::broken("culture text reads back as the same moment");
}

void clockTexts(const std::string& text) {
    LocalDateTime t;
    bool hasOffset = false;
    int offset = 0;
    if (Clock::parseIso(text, t, hasOffset, offset)) {
        if (!onTheCalendar(t)) FuzzTargets::broken("the clock reads only real dates");
        LocalDateTime again;
        if (!Clock::parseIso(Clock::formatIso(t), again, hasOffset, offset) || !sameMoment(again, t))
            FuzzTargets::broken("an ISO date reads back as the same moment");
    }
    Clock::Millis d{};
    if (Clock::parseDuration(text, d)) {
        // However far the clock is moved, it gives a date the store can keep.
        Clock::setUtc(0, 0);
        for (int i = 0; i < 3; ++i) Clock::advance(d);
        auto stored = DateCodec::fromBinaryText(DateCodec::toBinaryText(Clock::utcMillis()));
        if (!stored || *stored != Clock::utcMillis()) FuzzTargets::broken("a moved clock's date can be stored");
        cultureText(DateCodec::toCultureText(Clock::localNow()));
    }
}

void run(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    binaryForm(text);
    cultureText(text);
    clockTexts(text);
}

FuzzTargets::Add add("dates", run);
}  // namespace
