/*
 * Each frame the countdown runs first, so a gain found later in the same frame gets its full time.
 * Text is parsed only when it differs from the last text seen.
 */
#include "platform/ui/GainNotice.h"

#include <charconv>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {
// The label's number; false when it holds none.
bool numberOf(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    // The whole string must be one number: "1,200" stops at the comma and is refused.
    return std::from_chars(s.data(), end, out).ptr == end && !s.empty();
}
}  // namespace

void GainNotice::onUpdate() {
    Text* counter = source.get();
    Text* shown = notice.get();
    if (!counter || !shown) return;
    if (left_ > 0) {
        left_ -= Time::unscaledDeltaTime();
        if (left_ <= 0 && shown->object().activeSelf()) shown->object().setActive(false);
    }
    if (primed_ && counter->text == seen_) return;
    seen_ = counter->text;
    long long now = 0;
    // Text without a number leaves the baseline alone: 100, then "--", then 130 shows +30.
    if (!numberOf(seen_, now)) return;
    if (primed_ && now > last_) {
        shown->text = "+" + std::to_string(now - last_) + suffix;
        shown->object().setActive(true);
        left_ = seconds;
    }
    // A fall moves the baseline silently: 100, 80, 95 shows +15.
    last_ = now;
    primed_ = true;
}

REGISTER_CLASS(GainNotice, Behaviour) {
    c.field("source", &GainNotice::source);
    c.field("notice", &GainNotice::notice);
    c.field("suffix", &GainNotice::suffix);
    c.field("seconds", &GainNotice::seconds);
}
