/*
 * Turns a JSON list of sound clips into checked specs and loads the samples of the recorded ones.
 * Parsing hands each list entry to clipOf, which passes each value to a small reader and stores
 * the result in the spec. Readers return either a value or the rule that was broken, and the first
 * failure ends the whole load, with the entry's index and the file's path added on the way out.
 * Loading from disk parses first and decodes recordings afterwards, so specs that come from
 * parsing alone carry no samples. Nothing is shared between calls.
 */
#include "platform/desktop/audio/AudioClipBook.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/core/JsonAsset.h"
#include "platform/desktop/audio/AudioSynth.h"
#include "platform/desktop/audio/WavFile.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/BoundedFile.h"

namespace {
using json = nlohmann::json;
using Spec = AudioClipSpec;

// Limits a tone's or noise's "seconds", one jingle note and a whole jingle; scores have their own
// limit below.
constexpr double kMaxSeconds = AudioClipBook::kMaxClipSeconds;
// Above this a tone would alias at the mixer's rate.
constexpr double kMaxFrequency = 20000;
// A piece of music may run a few minutes before it repeats.
constexpr double kMaxScoreSeconds = 300;

// Both ends are allowed, and whole JSON numbers pass as well as fractions. The range is checked on
// the double, before narrowing to float: for "bpm", 300 passes and 300.5 fails.
Result<float> number(const json& v, const char* key, double low, double high) {
    if (!v.is_number() || v.get<double>() < low || v.get<double>() > high)
        return Failure(fmt::format("\"{}\" is a number from {} to {}", key, low, high));
    return v.get<float>();
}

// Unlike number, this leaves out the low end, so a frequency or a length of 0 is refused.
Result<float> positive(const json& v, const char* key, double high) {
    if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > high)
        return Failure(fmt::format("\"{}\" is a number above 0 and at most {}", key, high));
    return v.get<float>();
}

template <class E>
Result<E> oneOf(const json& v, const char* key, std::initializer_list<std::pair<const char*, E>> names) {
    // The match is exact and case-sensitive. A value that is not a string falls through to the
    // same failure as an unknown word.
    if (v.is_string())
        for (const auto& [n, e] : names)
            if (v.get_ref<const std::string&>() == n) return e;
    // The message is built from the same table that is matched against, so a new name shows up in
    // it without further work. Wave colours, for example, read "white, pink, brown".
    std::string list;
    for (const auto& [n, e] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    return Failure(fmt::format("\"{}\" is one of {}", key, list));
}

// Keeps the order and any repeats, since the list is the tune itself. A note written as 60.0 is a
// fraction to the parser and is refused.
Result<std::vector<int>> notesOf(const json& v) {
    if (!v.is_array() || v.empty()) return Failure("\"notes\" is a non-empty list of MIDI note numbers");
    std::vector<int> notes;
    for (const auto& n : v) {
        // Read wide: a number past an int's range must not wrap into one that looks fine.
        if (!n.is_number_integer() ||
            (n.is_number_unsigned() ? n.get<std::uint64_t>() > 127
                                    : n.get<std::int64_t>() < 0 || n.get<std::int64_t>() > 127))
            return Failure("\"notes\" holds whole numbers from 0 to 127");
        notes.push_back(n.get<int>());
    }
    return notes;
}

// Each pair becomes a root note and a minor flag: [57, "min"] is stored as 57 and true.
Result<std::vector<Spec::Chord>> chordsOf(const json& v) {
    constexpr const char* kRule = "\"chords\" is a non-empty list of [root note 0..127, \"maj\" or \"min\"]";
    if (!v.is_array() || v.empty()) return Failure(kRule);
    std::vector<Spec::Chord> out;
    for (const auto& c : v) {
        // The order matters: the array and size tests must pass before c[0] and c[1] are touched,
        // and the type test before the number is read. Testing for unsigned refuses negative and
        // fractional roots in one go.
        if (!c.is_array() || c.size() != 2 || !c[0].is_number_unsigned() || c[0].get<std::uint64_t>() > 127 ||
            !c[1].is_string() || (c[1] != "maj" && c[1] != "min"))
            return Failure(kRule);
        out.push_back({c[0].get<int>(), c[1] == "min"});
    }
    return out;
}

// An empty list passes here, unlike in notesOf; clipOf later compares the length with the number
// of chords.
Result<std::vector<int>> leadOf(const json& v) {
    constexpr const char* kRule = "\"lead\" is a list of MIDI notes 0..127 (0 a rest, -1 the note before held on)";
    if (!v.is_array()) return Failure(kRule);
    std::vector<int> out;
    for (const auto& n : v) {
        // The parser stores negative integers as signed and the rest as unsigned, so the hold mark
        // is looked for among the signed ones. Any other negative number then fails the unsigned
        // test below.
        const bool hold = n.is_number_integer() && !n.is_number_unsigned() && n.get<std::int64_t>() == Spec::kHold;
        if (!hold && (!n.is_number_unsigned() || n.get<std::uint64_t>() > 127)) return Failure(kRule);
        out.push_back(n.get<int>());
    }
    return out;
}

// One string is one bar of sixteen steps, such as "k.h.s.h.k.h.s.h.". The number of bars is not
// checked here but in clipOf, once the chords are known.
Result<std::vector<std::string>> drumsOf(const json& v) {
    constexpr const char* kRule = "\"drums\" is a list of sixteen of k, s, h and . for each bar";
    if (!v.is_array()) return Failure(kRule);
    std::vector<std::string> out;
    for (const auto& d : v) {
        if (!d.is_string() || d.get_ref<const std::string&>().size() != 16 ||
            d.get_ref<const std::string&>().find_first_not_of("ksh.") != std::string::npos)
            return Failure(kRule);
        out.push_back(d.get<std::string>());
    }
    return out;
}

// A recording's file: inside the audio file's folder, whatever the content says.
Result<std::string> fileOf(const json& v) {
    constexpr const char* kRule = "\"file\" is a relative path to a .wav file inside the audio file's folder";
    if (!v.is_string()) return Failure(kRule);
    const std::string& path = v.get_ref<const std::string&>();
    // Backslashes, colons and spaces are outside the set, so a path cannot carry a drive prefix or
    // a second kind of separator.
    const bool charsOk = !path.empty() && path.size() <= 200 && std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == '/';
    });
    // charsOk comes first because front() needs a non-empty string. The ending is case-sensitive:
    // "hit.WAV" is refused.
    if (!charsOk || path.front() == '/' || !path.ends_with(".wav")) return Failure(kRule);
    // Walks the parts between slashes. For "sfx/hit.wav" the first part ends at 3, the second
    // starts at 4 and ends at 11, and the next start, 12, is past the size and stops the loop. A
    // doubled slash gives an empty part, and ".." would climb out of the folder.
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = std::min(path.find('/', at), path.size());
        std::string_view part(path.data() + at, end - at);
        if (part.empty() || part == "." || part == "..") return Failure(kRule);
        at = end + 1;
    }
    return path;
}

// Puts a value read into its field of the clip, or hands on why it could not be read.
template <class T>
Result<> store(Result<T> read, T& field) {
    // On failure the field keeps the value it had.
    if (!read) return read.failure();
    field = std::move(*read);
    return {};
}

// The keys each kind takes beside name, kind, volume, loop and voice.
bool keyFits(Spec::Kind kind, const std::string& key) {
    // These keys are refused for the other kinds, so a "frequency" on a jingle is an error rather
    // than silently ignored.
    switch (kind) {
        case Spec::Kind::Tone: return key == "wave" || key == "frequency" || key == "seconds";
        case Spec::Kind::Jingle: return key == "wave" || key == "notes" || key == "noteSeconds";
        case Spec::Kind::Noise:
            return key == "colour" || key == "seconds" || key == "lowpassHz" || key == "bandHz" || key == "bandQ" ||
                   key == "sustain";
        case Spec::Kind::Wav: return key == "file" || key == "words";
        case Spec::Kind::Score: return key == "bpm" || key == "chords" || key == "lead" || key == "drums";
    }
    // Reached only by a kind without a case above, which then takes no keys of its own.
    return false;
}

Result<Spec> clipOf(const json& j) {
    if (!j.is_object()) return Failure("expected an object");
    // The kind is looked up before the loop because the other keys are judged by it, and the JSON
    // object yields its keys in sorted order: "bpm" and "chords" would come before "kind".
    auto kind = j.find("kind");
    if (kind == j.end()) return Failure("has no \"kind\"");
    Spec out;
    Result<> read = store(
        oneOf<Spec::Kind>(*kind, "kind",
                          {{"tone", Spec::Kind::Tone}, {"jingle", Spec::Kind::Jingle}, {"noise", Spec::Kind::Noise},
                           {"wav", Spec::Kind::Wav}, {"score", Spec::Kind::Score}}),
        out.kind);
    if (!read) return read.failure();
    // Set by whichever key gives this kind its length: "seconds", "noteSeconds", "file" or
    // "chords". One flag is enough because keyFits turns away the length keys of other kinds
    // before they can set it.
    bool hasLength = false;
    for (const auto& [key, v] : j.items()) {
        if (key == "kind") continue;
        if (key == "name") {
            if (!v.is_string() || v.get_ref<const std::string&>().empty())
                return Failure("\"name\" is a non-empty string");
            out.name = v.get<std::string>();
        } else if (key == "volume") {
            read = store(number(v, "volume", 0, 1), out.volume);
        } else if (key == "loop") {
            if (!v.is_boolean()) return Failure("\"loop\" is a bool");
            out.loop = v.get<bool>();
        } else if (key == "effect") {
            if (!v.is_boolean()) return Failure("\"effect\" is a bool");
            out.effect = v.get<bool>();
        } else if (key == "sustain") {
            if (!v.is_boolean()) return Failure("\"sustain\" is a bool");
            out.sustain = v.get<bool>();
        } else if (key == "bandHz") {
            read = store(number(v, "bandHz", 0, kMaxFrequency), out.bandHz);
        } else if (key == "bandQ") {
            read = store(number(v, "bandQ", 0.3, 50), out.bandQ);
        } else if (key == "voice") {
            if (!v.is_boolean()) return Failure("\"voice\" is a bool");
            out.voice = v.get<bool>();
        } else if (!keyFits(out.kind, key)) {
            // The kind can be read as a string here because oneOf has already matched it. The
            // branches below this one see only keys that fit the kind.
            return Failure("unknown key '" + key + "' for a " + kind->get<std::string>());
        } else if (key == "wave") {
            read = store(oneOf<Spec::Wave>(v, "wave",
                                           {{"sine", Spec::Wave::Sine},
                                            {"square", Spec::Wave::Square},
                                            {"triangle", Spec::Wave::Triangle},
                                            {"sawtooth", Spec::Wave::Sawtooth}}),
                         out.wave);
        } else if (key == "frequency") {
            read = store(positive(v, "frequency", kMaxFrequency), out.frequency);
        } else if (key == "seconds") {
            read = store(positive(v, "seconds", kMaxSeconds), out.seconds);
            hasLength = true;
        } else if (key == "notes") {
            read = store(notesOf(v), out.notes);
        } else if (key == "noteSeconds") {
            read = store(positive(v, "noteSeconds", kMaxSeconds), out.noteSeconds);
            hasLength = true;
        } else if (key == "colour") {
            read = store(
                oneOf<Spec::Colour>(
                    v, "colour",
                    {{"white", Spec::Colour::White}, {"pink", Spec::Colour::Pink}, {"brown", Spec::Colour::Brown}}),
                out.colour);
        } else if (key == "file") {
            read = store(fileOf(v), out.file);
            // A recording's length comes with its samples, so naming the file is enough.
            hasLength = true;
        } else if (key == "bpm") {
            read = store(number(v, "bpm", 30, 300), out.bpm);
        } else if (key == "chords") {
            read = store(chordsOf(v), out.chords);
            // Each chord lasts one bar, so the chords and the tempo together give the length.
            hasLength = true;
        } else if (key == "lead") {
            read = store(leadOf(v), out.lead);
        } else if (key == "drums") {
            read = store(drumsOf(v), out.drums);
        } else if (key == "words") {
            if (!v.is_string()) return Failure("\"words\" is a string");
            out.words = v.get<std::string>();
        } else if (key == "lowpassHz") {
            read = store(number(v, "lowpassHz", 0, kMaxFrequency), out.lowpassHz);
        }
        // One check serves all the branches that use store. The others leave read as it was, which
        // is a success, since a failure in an earlier round has already returned.
        if (!read) return read.failure();
    }
    // Checks for missing keys and between keys wait until the loop is over, when each key present
    // has been read.
    if (out.name.empty()) return Failure("has no \"name\"");
    if (!hasLength)
        return Failure(out.kind == Spec::Kind::Jingle ? "has no \"noteSeconds\""
                       : out.kind == Spec::Kind::Wav  ? "has no \"file\""
                       : out.kind == Spec::Kind::Score ? "has no \"chords\""
                                                      : "has no \"seconds\"");
    // notesOf refuses an empty list, so no notes here means that the key was left out.
    if (out.kind == Spec::Kind::Jingle && out.notes.empty()) return Failure("has no \"notes\"");
    if (out.kind == Spec::Kind::Score) {
        // Four chords need 32 lead entries and 4 drum patterns; holds and rests count as entries.
        if (out.lead.size() != 8 * out.chords.size()) return Failure("\"lead\" has eight notes for each bar");
        if (out.drums.size() != out.chords.size()) return Failure("\"drums\" has a pattern for each bar");
        // A bar is four beats of 60 / bpm seconds. At 120 bpm a bar lasts 2 seconds, so 150 chords
        // just fit in 300 seconds and 151 do not.
        if (static_cast<double>(out.chords.size()) * 4 * 60 / out.bpm > kMaxScoreSeconds)
            return Failure(fmt::format("lasts more than {} seconds", kMaxScoreSeconds));
    }
    // The limit on a single note does not bound the tune, so the product is checked too: 30 notes
    // of 0.2 seconds last 6 seconds.
    if (out.kind == Spec::Kind::Jingle && out.notes.size() * out.noteSeconds > kMaxSeconds)
        return Failure(fmt::format("lasts more than {} seconds", kMaxSeconds));
    return out;
}
}  // namespace

Result<std::vector<AudioClipSpec>> AudioClipBook::parse(const std::string& text) {
    Result<json> parsedDoc = JsonAsset::parse<json>(text);
    if (!parsedDoc) return parsedDoc.failure();
    const json& doc = *parsedDoc;
    // A document that is not an object and one without "clips" both end up at end(), so the next
    // line handles the two together. An empty array is accepted and gives an empty list.
    auto list = doc.is_object() ? doc.find("clips") : doc.end();
    if (list == doc.end() || !list->is_array()) return Failure("expected {\"clips\": [...]}");
    std::vector<AudioClipSpec> parsed;
    std::set<std::string, std::less<>> names;
    double seconds = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Result<AudioClipSpec> spec = clipOf((*list)[i]);
        if (!spec) return Failure("clips[" + std::to_string(i) + "]: " + spec.why());
        // insert reports false when the name is already there, so the later of two equal names is
        // the one blamed.
        if (!names.insert(spec->name).second)
            return Failure("clips[" + std::to_string(i) + "]: a second clip named '" + spec->name + "'");
        seconds += spec->kind == Spec::Kind::Jingle ? static_cast<double>(spec->notes.size()) * spec->noteSeconds
                                                    : static_cast<double>(spec->seconds);
        // Tested after each addition, so the message names the clip that crossed the limit.
        if (seconds > kMaxTotalSeconds)
            return Failure(fmt::format("clips[{}]: the clips up to '{}' last more than {} seconds in all", i,
                                       spec->name, kMaxTotalSeconds));
        parsed.push_back(std::move(*spec));
    }
    return parsed;
}

Result<std::vector<AudioClipSpec>> AudioClipBook::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // This stream is opened only to learn why the file cannot be opened; the text itself is read
    // by path below.
    if (!in) return Failure(path + ": cannot be read (" + AssetFile::reason(errno) + ")");
    // Even the longest clips take a few lines each: a file this large is no clip list.
    Result<std::string> text = BoundedFile::read(path, std::uintmax_t{4} << 20);
    if (!text) return text.failure();
    Result<std::vector<AudioClipSpec>> clips = parse(*text);
    // parse knows only the text, so the path is added here.
    if (!clips) return Failure(path + ": " + clips.why());
    // Recordings are found relative to the audio file, not the working directory:
    // "data/audio.json" with "sfx/hit.wav" gives "data/sfx/hit.wav". This relies on fileOf
    // refusing a leading slash, because joining an absolute path would drop the folder.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Taken by reference, so the samples land in the list that is returned.
    for (AudioClipSpec& clip : *clips) {
        if (clip.kind != Spec::Kind::Wav) continue;
        const std::string file = (folder / clip.file).string();
        std::ifstream wav(file, std::ios::binary);
        if (!wav) return Failure(file + ": cannot be read (" + AssetFile::reason(errno) + ")");
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
        // The mixer's rate is handed to the decoder, and one recording it refuses fails the whole
        // list.
        Result<std::vector<std::int16_t>> samples = WavFile::decode(bytes, AudioSynth::kSampleRate);
        if (!samples) return Failure(file + ": " + samples.why());
        clip.samples = std::move(*samples);
    }
    return clips;
}
