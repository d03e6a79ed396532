/*
 * Writes a recording as lines of text and reads it back under strict rules. headerText,
 * appendEvent and endText make the text, and read() expects their parts in that order. It takes
 * lines from Reader, which numbers them, holds them to the size limits and splits them into words,
 * and it passes input lines to readEvent. The seed, clock, store and run lines must come before
 * the first input, and the end line and the state hash close the file. Writer and reader share one
 * format, so a change to a line on one side needs its match on the other.
 */
#include "app/replay/ReplayFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/autoplay/CareerAutoplay.h"
#include "app/console/ConsoleLexer.h"
#include "app/console/InputQuote.h"
#include "app/console/LineReader.h"
#include "app/console/ValueFormat.h"
#include "platform/core/Clock.h"

namespace {
using Words = std::vector<ConsoleWord>;

// The longest frame a host may report (a stall of a minute still replays; a typo of 1e9 does not).
constexpr double kMaxFrameSeconds = 60;

// Numbers and keywords must stand without quotes, which keeps the text "5" apart from the number
// 5.
bool plain(const ConsoleWord& w) { return !w.quoted && !w.text.empty(); }

// from_chars ignores the locale and takes no leading space or plus sign, and the test against
// `end` refuses anything left over: 12 parses, but +12 and 12x do not. A number too large for T
// fails through `ec`.
template <typename T>
bool parseNumber(const ConsoleWord& w, T& out) {
    if (!plain(w)) return false;
    const char* end = w.text.data() + w.text.size();
    auto res = std::from_chars(w.text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// from_chars reads nan and inf as floats. A NaN would slip through range checks such as
// readControls', since both NaN < 0 and NaN > 1 are false.
bool parseFinite(const ConsoleWord& w, float& out) { return parseNumber(w, out) && std::isfinite(out); }

// Capital digits are refused, so a hash has just one spelling and can be compared as text.
bool isHex16(const std::string& text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Moves the UTC time by the offset and formats the result, which gives local time: 10:00 UTC at
// offset -90 becomes 08:30 with -01:30. The sign is written on its own, because both -90 / 60 and
// -90 % 60 are negative and would each print a minus.
std::string clockText(std::int64_t utcMillis, int offsetMinutes) {
    LocalDateTime dt = Clock::toDateTime(utcMillis + static_cast<std::int64_t>(offsetMinutes) * 60000);
    int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", dt.year, dt.month, dt.day, dt.hour,
                       dt.minute, dt.second, dt.millisecond, offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
}

// Matches against runName, so the names are spelled in one place. A new kind of run has to join
// this list too, or its recordings will not read back. `run` keeps its value when nothing matches.
bool parseRun(const std::string& name, ReplayFile::Run& run) {
    for (ReplayFile::Run r : {ReplayFile::Run::Script, ReplayFile::Run::Console, ReplayFile::Run::Live,
                              ReplayFile::Run::Demo, ReplayFile::Run::Autoplay, ReplayFile::Run::Window})
        if (name == ReplayFile::runName(r)) {
            run = r;
            return true;
        }
    return false;
}

// Reads the file a line at a time, keeping the words of each line that says something.
class Reader {
public:
    explicit Reader(std::istream& in) : lines_(in, ReplayFile::kMaxLineBytes) {}

    // False at the end of the file or on an error (then `why` is set).
    bool next(Words& words, std::string& why) {
        std::string line;
        while (true) {
            LineReader::Status status = lines_.next(line);
            // `why` is left as it was at the end of the file, so a caller can tell the end from an
            // error only if it cleared `why` beforehand.
            if (status == LineReader::Status::End) return false;
            // Blank lines and lines that fail are counted too, so at() gives the number a text
            // editor shows.
            ++number_;
            if (status == LineReader::Status::Failed) {
                why = std::string("cannot read it: ") + std::strerror(errno);
                return false;
            }
            if (status == LineReader::Status::TooLong) {
                why = at() + "a line may be at most " + std::to_string(ReplayFile::kMaxLineBytes) + " bytes";
                return false;
            }
            // The extra byte stands for the line's end, so even a file of blank lines reaches
            // kMaxBytes in time.
            bytes_ += line.size() + 1;
            if (bytes_ > ReplayFile::kMaxBytes) {
                why = at() + "a replay may be at most " + std::to_string(ReplayFile::kMaxBytes) + " bytes";
                return false;
            }
            Result<std::vector<ConsoleWord>> split = ConsoleLexer::split(line);
            if (!split) {
                why = at() + split.why();
                return false;
            }
            words = std::move(*split);
            // A line with no words is passed over, so after a true result a caller may use
            // words[0] without a check.
            if (!words.empty()) return true;
        }
    }
    int number() const { return number_; }
    std::string at() const { return "line " + std::to_string(number_) + ": "; }

private:
    LineReader lines_;
    int number_ = 0;
    std::size_t bytes_ = 0;
};

// Returns false so that a caller can set the message and fail in one statement.
bool bad(std::string& why, const Reader& r, const std::string& text) {
    why = r.at() + text;
    return false;
}

// For an int or a float the number is parsed just to check it. The entry keeps the text from the
// file, so no digits change on the way through.
bool readStoreEntry(const Words& w, Prefs::Entry& e) {
    if (w.size() != 5 || w[0].text != "prefs" || w[1].text != "set") return false;
    e.key = w[2].text;
    e.text = w[4].text;
    if (w[3].text == "string") {
        e.type = Prefs::Type::String;
        // A string value must be quoted, while parseNumber refuses quotes for the other two types.
        return w[4].quoted;
    }
    if (w[3].text == "int") {
        int i = 0;
        e.type = Prefs::Type::Int;
        return parseNumber(w[4], i);
    }
    if (w[3].text == "float") {
        float f = 0;
        e.type = Prefs::Type::Float;
        return parseNumber(w[4], f);
    }
    return false;
}

bool readFinger(const Words& w, ReplayEvent& e, ReplayEvent::Kind kind) {
    e.kind = kind;
    // A cancel has no position, so it has three words where the others have five, as in `12
    // finger-up 1 0.5 0.25`.
    if (w.size() != (kind == ReplayEvent::Kind::FingerCancel ? 3u : 5u) || !parseNumber(w[2], e.finger)) return false;
    return w.size() == 3 || (parseFinite(w[3], e.values[0]) && parseFinite(w[4], e.values[1]));
}

// FRAME controls THROTTLE BRAKE STEER, then any of hand-brake, reset, pause and lights, then
// optionally sensor X Y Z.
bool readControls(const Words& w, ReplayEvent& e) {
    e.kind = ReplayEvent::Kind::Controls;
    HeldControls& c = e.controls;
    if (w.size() < 5 || !parseFinite(w[2], c.throttle) || !parseFinite(w[3], c.brake) || !parseFinite(w[4], c.steer))
        return false;
    if (c.throttle < 0 || c.throttle > 1 || c.brake < 0 || c.brake > 1 || c.steer < -1 || c.steer > 1) return false;
    std::size_t i = 5;
    // Each name is tried once against the word at `i`, so the flags must stand in the order
    // appendEvent writes them. With `lights reset`, the loop takes `lights` as its last name,
    // `reset` is left over, and the final check refuses the line.
    for (auto [name, flag] : {std::pair{"hand-brake", &c.handBrake}, std::pair{"reset", &c.resetPressed},
                              std::pair{"pause", &c.pausePressed}, std::pair{"lights", &c.lightsPressed}}) {
        if (i < w.size() && plain(w[i]) && w[i].text == name) {
            *flag = true;
            ++i;
        }
    }
    if (i < w.size() && plain(w[i]) && w[i].text == "sensor") {
        if (w.size() != i + 4 || !parseFinite(w[i + 1], c.sensorTilt.x) || !parseFinite(w[i + 2], c.sensorTilt.y) ||
            !parseFinite(w[i + 3], c.sensorTilt.z))
            return false;
        c.hasSensorTilt = true;
        i += 4;
    }
    // A word that nothing has taken fails the line, which catches misspelled and repeated names.
    return i == w.size();
}

bool readEvent(const Words& w, ReplayEvent& e) {
    using Kind = ReplayEvent::Kind;
    if (w.size() < 2 || !parseNumber(w[0], e.frame) || e.frame < 0 || w[1].quoted) return false;
    const std::string& kind = w[1].text;
    // The named kinds: a console line, a key, a menu key, a gamepad button.
    for (auto [name, k] : {std::pair{"console", Kind::Console}, std::pair{"key", Kind::Key},
                           std::pair{"menu-key", Kind::MenuKey}, std::pair{"gamepad", Kind::GamepadButton}}) {
        if (kind != name) continue;
        e.kind = k;
        // These four kinds have the same shape, one quoted text and nothing after it, so a bare
        // word is refused.
        if (w.size() != 3 || !w[2].quoted) return false;
        e.text = w[2].text;
        return true;
    }
    // The word count is part of the match: a tilt that lacks a number falls through to the last
    // return and is refused. The numbers begin at word 2, so w[2] goes to values[0].
    if ((kind == "tilt" && w.size() == 5) || (kind == "touch" && w.size() == 6)) {
        e.kind = kind == "tilt" ? Kind::Tilt : Kind::Touch;
        for (std::size_t i = 2; i < w.size(); ++i)
            if (!parseFinite(w[i], e.values[i - 2])) return false;
        return true;
    }
    if (kind == "finger-down") return readFinger(w, e, Kind::FingerDown);
    if (kind == "finger-move") return readFinger(w, e, Kind::FingerMove);
    if (kind == "finger-up") return readFinger(w, e, Kind::FingerUp);
    if (kind == "finger-cancel") return readFinger(w, e, Kind::FingerCancel);
    if ((kind == "clear" || kind == "fingers-cancel") && w.size() == 2) {
        e.kind = kind == "clear" ? Kind::Clear : Kind::FingersCancel;
        return true;
    }
    if (kind == "frame-time" && w.size() == 3) {
        e.kind = Kind::FrameTime;
        // parseNumber is enough here without a test for finite values: a NaN fails both
        // comparisons, and infinity fails the upper one.
        return parseNumber(w[2], e.seconds) && e.seconds >= 0 && e.seconds <= kMaxFrameSeconds;
    }
    if (kind == "controls") return readControls(w, e);
    if (kind == "aspect" && w.size() == 3) {
        e.kind = Kind::Aspect;
        // Must be above 0, since ReplayControls takes an aspect of 0 to mean that the camera is
        // left alone.
        return parseFinite(w[2], e.values[0]) && e.values[0] > 0;
    }
    if (kind == "app" && w.size() == 3 && (w[2].text == "pause" || w[2].text == "resume") && !w[2].quoted) {
        e.kind = Kind::App;
        e.paused = w[2].text == "pause";
        return true;
    }
    if (kind == "screen" && w.size() == 4) {
        e.kind = Kind::Screen;
        // Just the lower bound is tested here. The upper one is in outOfBounds, which can name the
        // size in its message.
        return parseNumber(w[2], e.width) && parseNumber(w[3], e.height) && e.width > 0 && e.height > 0;
    }
    return false;
}
}  // namespace

const char* ReplayFile::runName(Run run) {
    switch (run) {
        case Run::Script: return "script";
        case Run::Console: return "console";
        case Run::Live: return "live";
        case Run::Demo: return "demo";
        case Run::Autoplay: return "autoplay";
        case Run::Window: return "window";
    }
    return "live";
}

// The lines that begin with # are for people. read() wants the magic word and version first, so
// these notes depend on the lexer giving no words for them.
std::string ReplayFile::headerText() const {
    std::string out =
        "# A Curbside replay: `curbside --replay FILE` plays it back and checks that it ends on the same state\n"
        "# hash. Each input line starts with the number of frames run before it; a frame lasts 1/60 s of\n"
        "# unscaled time until a frame-time line says otherwise.\n";
    if (run == Run::Window)
        out +=
            "# From a window: each controls line is what the keyboard and controllers held from that frame on\n"
            "# (throttle 0..1, brake 0..1, steering -1..1, then the buttons held or pressed).\n";
    fmt::format_to(std::back_inserter(out), "{} {}\nseed {}\nclock {}\n", kMagic, kVersion, seed,
                   clockText(clockUtcMillis, clockOffsetMinutes));
    // An empty store is written as `fresh` because read() refuses a count of 0.
    if (store.empty()) {
        out += "store fresh\n";
    } else {
        // The count tells read() how many of the next lines belong to the store, so it must equal
        // the number of entries written below.
        fmt::format_to(std::back_inserter(out), "store {}\n", store.size());
        for (const Prefs::Entry& e : store)
            fmt::format_to(std::back_inserter(out), "prefs set {} {} {}\n", ValueFormat::quote(e.key),
                           Prefs::typeName(e.type),
                           e.type == Prefs::Type::String ? ValueFormat::quote(e.text) : e.text);
    }
    // An autoplay run has its level after the name, as in `run autoplay career:1:1`. read()
    // refuses a third word for any other kind, so no stray space or text may follow those.
    fmt::format_to(std::back_inserter(out), "run {}{}{}\n", runName(run), run == Run::Autoplay ? " " : "",
                   run == Run::Autoplay ? autoplay : "");
    if (scene) fmt::format_to(std::back_inserter(out), "scene {}\n", ValueFormat::quote(*scene));
    for (const std::string& root : assetRoots)
        fmt::format_to(std::back_inserter(out), "assets {}\n", ValueFormat::quote(root));
    return out;
}

// With a plain {}, fmt writes a float or a double as the shortest text that parses back to the
// same value, so 0.1f becomes 0.1 and a replay gets the very same bits. A fixed number of decimals
// would lose that.
void ReplayFile::appendEvent(std::string& out, const ReplayEvent& e) {
    using Kind = ReplayEvent::Kind;
    // The inserter appends to `out` itself, so writing through `to` and adding to `out` directly
    // can be mixed and the text stays in order.
    auto to = std::back_inserter(out);
    fmt::format_to(to, "{} ", e.frame);
    const float* v = e.values;
    switch (e.kind) {
        case Kind::Console: out += "console " + ValueFormat::quote(e.text); break;
        case Kind::Key: out += "key " + ValueFormat::quote(e.text); break;
        case Kind::MenuKey: out += "menu-key " + ValueFormat::quote(e.text); break;
        case Kind::GamepadButton: out += "gamepad " + ValueFormat::quote(e.text); break;
        case Kind::Tilt: fmt::format_to(to, "tilt {} {} {}", v[0], v[1], v[2]); break;
        case Kind::Touch: fmt::format_to(to, "touch {} {} {} {}", v[0], v[1], v[2], v[3]); break;
        case Kind::Clear: out += "clear"; break;
        case Kind::FingerDown: fmt::format_to(to, "finger-down {} {} {}", e.finger, v[0], v[1]); break;
        case Kind::FingerMove: fmt::format_to(to, "finger-move {} {} {}", e.finger, v[0], v[1]); break;
        case Kind::FingerUp: fmt::format_to(to, "finger-up {} {} {}", e.finger, v[0], v[1]); break;
        case Kind::FingerCancel: fmt::format_to(to, "finger-cancel {}", e.finger); break;
        case Kind::FingersCancel: out += "fingers-cancel"; break;
        case Kind::FrameTime: fmt::format_to(to, "frame-time {}", e.seconds); break;
        case Kind::Screen: fmt::format_to(to, "screen {} {}", e.width, e.height); break;
        case Kind::Controls: {
            const HeldControls& c = e.controls;
            // Each optional word brings its own leading space, so one that is not set leaves no
            // gap: `controls 0.5 0.25 -0.5 hand-brake`. Their order has to stay the one
            // readControls tries.
            fmt::format_to(to, "controls {} {} {}{}{}{}{}", c.throttle, c.brake, c.steer,
                           c.handBrake ? " hand-brake" : "", c.resetPressed ? " reset" : "",
                           c.pausePressed ? " pause" : "", c.lightsPressed ? " lights" : "");
            if (c.hasSensorTilt) fmt::format_to(to, " sensor {} {} {}", c.sensorTilt.x, c.sensorTilt.y, c.sensorTilt.z);
            break;
        }
        case Kind::Aspect: fmt::format_to(to, "aspect {}", v[0]); break;
        case Kind::App: out += e.paused ? "app pause" : "app resume"; break;
    }
    out += '\n';
}

// Gives an empty string for an event that fits, else the reason it does not. The limits themselves
// still fit.
std::string ReplayFile::outOfBounds(const ReplayEvent& e) {
    if (e.frame > kMaxFrames)
        return fmt::format("frame {} is past the longest run a replay holds, {} frames", e.frame, kMaxFrames);
    if (e.kind == ReplayEvent::Kind::Screen && (e.width > kMaxScreenSide || e.height > kMaxScreenSide))
        return fmt::format("a window of {} x {} pixels; a replay holds windows of at most {} a side", e.width, e.height,
                           kMaxScreenSide);
    return {};
}

// Uses the same limit as the inputs, so a run may end at the last frame an input may have.
std::string ReplayFile::endOutOfBounds(std::int64_t frames) {
    if (frames > kMaxFrames)
        return fmt::format("the run ends at frame {}, past the longest run a replay holds, {} frames", frames,
                           kMaxFrames);
    return {};
}

// Two lines, because read() takes the hash only straight after the end line. hashHex must be 16
// lower-case hex digits, or the file will not read back.
std::string ReplayFile::endText(std::int64_t frames, int exitCode, const std::string& hashHex) {
    return fmt::format("end {} exit {}\nstate hash {}\n", frames, exitCode, hashHex);
}

bool ReplayFile::read(std::istream& in, ReplayFile& f, std::string& why) {
    // Clears what an earlier read left. After a failure `f` may be partly filled, so its contents
    // count only when the result is true.
    f = ReplayFile{};
    Reader r(in);
    Words w;
    why.clear();
    if (!r.next(w, why)) {
        if (why.empty()) why = "it is empty";
        return false;
    }
    if (w.size() != 2 || w[0].quoted || w[0].text != kMagic)
        return bad(
            why, r,
            std::string("not a replay: it does not start with '") + kMagic + " " + std::to_string(kVersion) + "'");
    int version = 0;
    // Only the exact version passes; older and newer formats are both refused rather than read in
    // part.
    if (!parseNumber(w[1], version) || version != kVersion)
        return bad(why, r,
                   "a replay of format " + InputQuote::clip(w[1].text) + ", and this build plays format " +
                       std::to_string(kVersion));

    bool haveSeed = false, haveClock = false, haveStore = false, haveRun = false, haveHash = false;
    while (r.next(w, why)) {
        // Refers into `w`, so it must not be used once r.next() has refilled `w`, as the store
        // branch below does.
        const std::string& head = w[0].text;
        // Tested before anything else, so that once the hash is read any further line with words
        // fails, and once the end is read only the hash line passes.
        if (haveHash) return bad(why, r, "nothing may follow the state hash");
        if (f.ended) {
            if (w.size() != 3 || head != "state" || w[1].text != "hash" || !isHex16(w[2].text))
                return bad(why, r, "the end line must be followed by 'state hash' and 16 hex digits");
            f.stateHash = w[2].text;
            haveHash = true;
            continue;
        }
        // A leading digit marks an input line, since no heading starts with one. A minus sign is
        // no digit, so `-1 clear` ends up as an unknown line.
        if (!w[0].quoted && !head.empty() && head[0] >= '0' && head[0] <= '9') {
            if (!haveSeed || !haveClock || !haveStore || !haveRun)
                return bad(why, r, "an input comes before the seed, clock, store and run lines");
            ReplayEvent e;
            e.line = r.number();
            if (!readEvent(w, e))
                return bad(why, r,
                           "not an input line (FRAME and one of console, key, tilt, touch, clear, finger-down, "
                           "finger-move, finger-up, finger-cancel, fingers-cancel, menu-key, gamepad, "
                           "frame-time, screen, controls, aspect, app)");
            // Equal frames are allowed, as several inputs may come before the same frame, and they
            // keep the file's order: 5, 5, 9 passes and 5, 9, 8 does not. The events therefore
            // stay sorted, and the end line's check of the last one relies on that.
            if (!f.events.empty() && e.frame < f.events.back().frame)
                return bad(why, r,
                           "its frame " + std::to_string(e.frame) + " comes before the frame of the line above");
            if (std::string out = outOfBounds(e); !out.empty()) return bad(why, r, out);
            // Tested before the push, so exactly kMaxInputs inputs fit and the next one fails.
            if (f.events.size() == kMaxInputs)
                return bad(why, r, "a replay holds at most " + std::to_string(kMaxInputs) + " inputs");
            f.events.push_back(std::move(e));
            continue;
        }
        // Past this point `head` is known to be unquoted, so the branches below compare its text
        // alone.
        if (w[0].quoted) return bad(why, r, "unknown line " + InputQuote::clip(head));
        // The flags are part of the conditions, so a second seed, clock, store or run line matches
        // no branch and gets the message at the end of the chain. Assets lines have no flag and
        // add up in file order.
        if (head == "seed" && w.size() == 2 && !haveSeed) {
            if (!parseNumber(w[1], f.seed)) return bad(why, r, "the seed is a whole number from 0 to 2^64 - 1");
            haveSeed = true;
        } else if (head == "clock" && w.size() == 2 && !haveClock) {
            LocalDateTime dt;
            bool hasOffset = false;
            if (!Clock::parseIso(w[1].text, dt, hasOffset, f.clockOffsetMinutes) || !hasOffset)
                return bad(why, r,
                           "the clock is a local date and time with its offset (2026-12-23T10:00:00.000+02:00)");
            // The text holds local time, so the offset is taken off to get UTC: 10:00 at +02:00
            // has offset 120 and gives 08:00. clockText adds it back.
            f.clockUtcMillis = Clock::fromDateTime(dt) - static_cast<std::int64_t>(f.clockOffsetMinutes) * 60000;
            haveClock = true;
        } else if (head == "store" && w.size() == 2 && !haveStore) {
            // Set before the values are read, so that `fresh` can go straight to the next line. A
            // bad value further down makes the whole read fail anyway.
            haveStore = true;
            if (w[1].text == "fresh" && !w[1].quoted) continue;
            std::size_t count = 0;
            // The count is unsigned, so a minus sign already fails to parse.
            if (!parseNumber(w[1], count) || count == 0)
                return bad(why, r, "the store line says 'fresh' or how many values follow it");
            if (count > kMaxStoreValues)
                return bad(why, r, "a replay's store holds at most " + std::to_string(kMaxStoreValues) + " values");
            for (std::size_t i = 0; i < count; ++i) {
                Prefs::Entry e;
                if (!r.next(w, why) || !readStoreEntry(w, e)) {
                    // A `why` set by next() is a read error and stands as it is. A file that ends
                    // too soon, or a line of the wrong shape, leaves it empty and gets the message
                    // below.
                    if (!why.empty()) return false;
                    return bad(why, r,
                               "the store holds " + std::to_string(count) +
                                   " values, each a line 'prefs set KEY int|float|string VALUE'");
                }
                // A number passes an empty text, so for it only the key can be too big.
                if (std::string big = Prefs::oversized(e.key, e.type == Prefs::Type::String ? e.text : "");
                    !big.empty())
                    return bad(why, r, "the store holds " + big);
                f.store.push_back(std::move(e));
            }
        } else if (head == "run" && !haveRun && w.size() >= 2 && !w[1].quoted && parseRun(w[1].text, f.run)) {
            int mode = 0, level = 0;
            if (f.run == Run::Autoplay) {
                // The mode and level are parsed just to check them; the spec itself is kept as
                // text, ready for headerText to write again.
                if (w.size() != 3 || !CareerAutoplay::parseSpec(w[2].text, mode, level))
                    return bad(why, r, "an autoplay run names its level as career:M:L");
                f.autoplay = w[2].text;
            } else if (w.size() != 2) {
                return bad(why, r, "only an autoplay run takes more after its name");
            }
            haveRun = true;
        } else if (head == "scene" && w.size() == 2 && w[1].quoted && !f.scene) {
            f.scene = w[1].text;
        } else if (head == "assets" && w.size() == 2 && w[1].quoted) {
            f.assetRoots.push_back(w[1].text);
        } else if (head == "end" && w.size() == 4 && w[2].text == "exit") {
            if (!haveSeed || !haveClock || !haveStore || !haveRun)
                return bad(why, r, "the end comes before the seed, clock, store and run lines");
            // The frame count may not be negative, but the exit code may.
            if (!parseNumber(w[1], f.endFrame) || f.endFrame < 0 || !parseNumber(w[3], f.exitCode))
                return bad(why, r, "the end line is 'end FRAMES exit CODE'");
            // An input's frame is the number of frames run before it, so one at endFrame came
            // after the last frame and still belongs to the run: with 300 frames, an input at 300
            // passes and one at 301 does not.
            if (!f.events.empty() && f.events.back().frame > f.endFrame)
                return bad(why, r, "the run ends at frame " + std::to_string(f.endFrame) + ", before its last input");
            if (std::string out = endOutOfBounds(f.endFrame); !out.empty()) return bad(why, r, out);
            f.ended = true;
        } else {
            return bad(why, r, "an unknown, repeated or malformed '" + InputQuote::clip(head) + "' line");
        }
    }
    // The loop stops at the end of the file and on an error alike, and only an error has set
    // `why`.
    if (!why.empty()) return false;
    // Needed for a file that stops before any input or end line, where the same test inside the
    // loop was not reached.
    if (!haveSeed || !haveClock || !haveStore || !haveRun) {
        why = "it lacks its seed, clock, store or run line";
        return false;
    }
    // A file with no end line is accepted, with `ended` left false, so a recording cut off during
    // its run can still be read. One cut between the end line and the hash cannot.
    if (f.ended && !haveHash) {
        why = "the end line has no state hash after it";
        return false;
    }
    return true;
}

bool ReplayFile::load(const std::string& path, ReplayFile& out, std::string& why) {
    std::error_code ec;
    // Asked first because on Linux a directory can be opened as a stream and fails only when read,
    // which would give a vaguer message. With `ec` the call does not throw, and a path that does
    // not exist goes on to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        why = "it is a directory";
        return false;
    }
    // Binary mode passes the bytes through with no change to line ends on any platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::string("cannot open it: ") + std::strerror(errno);
        return false;
    }
    return read(in, out, why);
}
