/*
 * Turns the JSON text of an audio file into a list of clip specs, checking each value before it is
 * stored. Control runs from loadFile() to parse(), then to clipOf() for each entry, which hands
 * single values to the small helpers above it. Those helpers and clipOf() share one convention: an
 * empty string means success, anything else is the reason for refusal. Each caller puts its own
 * place in front of that reason, so a message ends up as path, entry index, then cause. The first
 * bad value ends the whole read.
 */
#include "platform/render/AudioClipBook.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {
using json = nlohmann::json;
using Spec = AudioClipSpec;

// Longer clips would be a content mistake, and each costs memory for the whole run.
constexpr double kMaxSeconds = 60;
// Above this a tone would alias at the mixer's rate.
constexpr double kMaxFrequency = 20000;

// Both bounds are allowed. The range is checked on the double, before narrowing to float, and out
// keeps its old value on failure.
std::string number(const json& v, const char* key, double low, double high, float& out) {
    if (!v.is_number() || v.get<double>() < low || v.get<double>() > high)
        return fmt::format("\"{}\" is a number from {} to {}", key, low, high);
    out = v.get<float>();
    return {};
}

// Like number(), except that zero is refused too.
std::string positive(const json& v, const char* key, double high, float& out) {
    if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > high)
        return fmt::format("\"{}\" is a number above 0 and at most {}", key, high);
    out = v.get<float>();
    return {};
}

template <class E>
std::string oneOf(const json& v, const char* key, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    // The type test must come first, since get_ref throws on a value that is not a string. A wrong
    // type and an unknown name both fall through to the message below, which lists the names from
    // the same table that was searched.
    if (v.is_string())
        for (const auto& [n, e] : names)
            if (v.get_ref<const std::string&>() == n) return out = e, std::string();
    std::string list;
    for (const auto& [n, e] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    return fmt::format("\"{}\" is one of {}", key, list);
}

std::string notesOf(const json& v, std::vector<int>& out) {
    if (!v.is_array() || v.empty()) return "\"notes\" is a non-empty list of MIDI note numbers";
    for (const auto& n : v) {
        // A note written as 60.0 is refused, because the JSON library parses it as floating point.
        if (!n.is_number_integer() || n.get<int>() < 0 || n.get<int>() > 127)
            return "\"notes\" holds whole numbers from 0 to 127";
        out.push_back(n.get<int>());
    }
    return {};
}

// The keys each kind takes beside name, kind, volume and loop.
bool keyFits(Spec::Kind kind, const std::string& key) {
    // A key accepted here also needs a branch in clipOf(); without one it would pass unnoticed and
    // its value would be ignored.
    switch (kind) {
        case Spec::Kind::Tone: return key == "wave" || key == "frequency" || key == "seconds";
        case Spec::Kind::Jingle: return key == "wave" || key == "notes" || key == "noteSeconds";
        case Spec::Kind::Noise: return key == "colour" || key == "seconds" || key == "lowpassHz";
    }
    return false;
}

std::string clipOf(const json& j, Spec& out) {
    if (!j.is_object()) return "expected an object";
    // The kind is looked up before the loop because the other keys are judged by it, and the
    // library walks an object in alphabetical order: "colour" would come up before "kind".
    auto kind = j.find("kind");
    if (kind == j.end()) return "has no \"kind\"";
    std::string why = oneOf<Spec::Kind>(
        *kind, "kind", {{"tone", Spec::Kind::Tone}, {"jingle", Spec::Kind::Jingle}, {"noise", Spec::Kind::Noise}},
        out.kind);
    if (!why.empty()) return why;
    // One flag serves both "seconds" and "noteSeconds", as keyFits() lets through just one of them
    // for a given kind.
    bool hasLength = false;
    for (const auto& [key, v] : j.items()) {
        if (key == "kind") continue;
        if (key == "name") {
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) return "\"name\" is a non-empty string";
            out.name = v.get<std::string>();
        } else if (key == "volume") {
            why = number(v, "volume", 0, 1, out.volume);
        } else if (key == "loop") {
            if (!v.is_boolean()) return "\"loop\" is a bool";
            out.loop = v.get<bool>();
        } else if (!keyFits(out.kind, key)) {
            return "unknown key '" + key + "' for a " + kind->get<std::string>();
        } else if (key == "wave") {
            why = oneOf<Spec::Wave>(v, "wave",
                                    {{"sine", Spec::Wave::Sine},
                                     {"square", Spec::Wave::Square},
                                     {"triangle", Spec::Wave::Triangle},
                                     {"sawtooth", Spec::Wave::Sawtooth}},
                                    out.wave);
        } else if (key == "frequency") {
            why = positive(v, "frequency", kMaxFrequency, out.frequency);
        } else if (key == "seconds") {
            why = positive(v, "seconds", kMaxSeconds, out.seconds);
            hasLength = true;
        } else if (key == "notes") {
            why = notesOf(v, out.notes);
        } else if (key == "noteSeconds") {
            why = positive(v, "noteSeconds", kMaxSeconds, out.noteSeconds);
            hasLength = true;
        } else if (key == "colour") {
            why = oneOf<Spec::Colour>(
                v, "colour",
                {{"white", Spec::Colour::White}, {"pink", Spec::Colour::Pink}, {"brown", Spec::Colour::Brown}},
                out.colour);
        } else if (key == "lowpassHz") {
            // Zero is valid here, hence number() and not positive().
            why = number(v, "lowpassHz", 0, kMaxFrequency, out.lowpassHz);
        }
        if (!why.empty()) return why;
    }
    // Required keys can be checked only once all have been seen. Other absent keys, such as "wave"
    // or "volume", are no error and leave the spec's initial value.
    if (out.name.empty()) return "has no \"name\"";
    if (!hasLength) return out.kind == Spec::Kind::Jingle ? "has no \"noteSeconds\"" : "has no \"seconds\"";
    if (out.kind == Spec::Kind::Jingle && out.notes.empty()) return "has no \"notes\"";
    // The limit on a single note does not bound the tune: 120 notes of 0.5 seconds make exactly 60
    // and pass, 121 are refused.
    if (out.kind == Spec::Kind::Jingle && out.notes.size() * out.noteSeconds > kMaxSeconds)
        return fmt::format("lasts more than {} seconds", kMaxSeconds);
    return {};
}
}  // namespace

bool AudioClipBook::parse(const std::string& text, std::vector<AudioClipSpec>& out, std::string& error) {
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return error = "not valid JSON", false;
    auto list = doc.is_object() ? doc.find("clips") : doc.end();
    if (list == doc.end() || !list->is_array()) return error = "expected {\"clips\": [...]}", false;
    // Entries gather in a local list, so out is untouched unless every one of them is good. An
    // empty "clips" array succeeds and empties out.
    std::vector<AudioClipSpec> parsed;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        AudioClipSpec spec;
        std::string why = clipOf((*list)[i], spec);
        // The name is recorded only for an entry that passed clipOf(), so a duplicate never hides
        // an earlier reason.
        if (why.empty() && !names.insert(spec.name).second) why = "a second clip named '" + spec.name + "'";
        if (!why.empty()) return error = "clips[" + std::to_string(i) + "]: " + why, false;
        parsed.push_back(std::move(spec));
    }
    out = std::move(parsed);
    return true;
}

bool AudioClipBook::loadFile(const std::string& path, std::vector<AudioClipSpec>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = path + ": cannot be read", false;
    std::stringstream text;
    text << in.rdbuf();
    // An empty file gives empty text, which parse() reports as invalid JSON.
    if (parse(text.str(), out, error)) return true;
    error = path + ": " + error;
    return false;
}
