#include "platform/desktop/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Maths.h"

namespace {
using Spec = AudioClipSpec;

constexpr double kAttackSeconds = 0.005;  // fast enough to sound struck, slow enough not to click
constexpr double kReleaseSeconds = 0.02;  // gaps between repeated notes so they sound apart
constexpr double kReleaseShare = 0.3;     // of a short note, at most
constexpr double kNoiseDecayTo = 0.05;    // a burst's level at its end, of its start
constexpr double kNoiseAttackSeconds = 0.002;
constexpr double kSeamSeconds = 0.05;  // a steady noise's loop blends this much across its seam
constexpr double kRingSeconds = 0.45;   // a jingle's last chord rings on this long past its bars
constexpr double kEndFadeSeconds = 0.03;  // and fades to silence over this

std::size_t samplesFor(double seconds, int rate) { return static_cast<std::size_t>(std::llround(seconds * rate)); }

// Polynomial band-limited step: takes the edge off a waveform's jump, which would otherwise alias.
double blep(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return x + x - x * x - 1;
    }
    if (t > 1 - dt) {
        double x = (t - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

// One period of the wave at phase t in [0, 1), starting at or near 0 going up where it can.
double waveAt(Spec::Wave wave, double t, double dt) {
    switch (wave) {
        case Spec::Wave::Sine: return Maths::sin(2 * std::numbers::pi * t);
        case Spec::Wave::Square: return (t < 0.5 ? 1.0 : -1.0) + blep(t, dt) - blep(Maths::fmod(t + 0.5, 1.0), dt);
        case Spec::Wave::Triangle: return 1 - 4 * std::abs(Maths::fmod(t + 0.25, 1.0) - 0.5);
        case Spec::Wave::Sawtooth: {
            double s = Maths::fmod(t + 0.5, 1.0);
            return 2 * s - 1 - blep(s, dt);
        }
    }
    return 0;
}

// Linear attack, hold, linear release to silence at the last sample.
double envelope(std::size_t i, std::size_t count, std::size_t attack, std::size_t release) {
    if (i < attack) return static_cast<double>(i) / static_cast<double>(attack);
    std::size_t left = count - 1 - i;
    if (left < release) return static_cast<double>(left) / static_cast<double>(release);
    return 1;
}

// `count` samples of the wave at `frequency`, enveloped, added at `out`.
void writeNote(Spec::Wave wave, double frequency, int rate, std::span<double> out) {
    std::size_t count = out.size();
    std::size_t attack = std::min(samplesFor(kAttackSeconds, rate), count / 4);
    std::size_t release = std::min(samplesFor(kReleaseSeconds, rate),
                                   static_cast<std::size_t>(static_cast<double>(count) * kReleaseShare));
    double dt = frequency / rate;
    for (std::size_t i = 0; i < count; ++i) {
        double t = Maths::fmod(static_cast<double>(i) * dt, 1.0);
        out[i] = waveAt(wave, t, dt) *
                 envelope(i, count, std::max<std::size_t>(attack, 1), std::max<std::size_t>(release, 1));
    }
}

// xorshift32 seeded by the clip's name: the same noise on every run and every machine.
class NoiseSource {
public:
    explicit NoiseSource(const std::string& name) {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (unsigned char c : name) h = (h ^ c) * 16777619u;
        state_ = h ? h : 1;
    }
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1;
    }

private:
    std::uint32_t state_;
};

// `count` samples of the clip's noise: its colour, then its filters.
std::vector<double> colouredNoise(const Spec& spec, int rate, std::size_t count) {
    std::vector<double> out(count);
    NoiseSource noise(spec.name);
    double p0 = 0, p1 = 0, p2 = 0, brown = 0;
    for (double& x : out) {
        double w = noise.next();
        switch (spec.colour) {
            case Spec::Colour::White: x = w; break;
            case Spec::Colour::Pink:  // Paul Kellet's three-pole approximation of 1/f
                p0 = 0.99765 * p0 + w * 0.0990460;
                p1 = 0.96300 * p1 + w * 0.2965164;
                p2 = 0.57000 * p2 + w * 1.0526913;
                x = p0 + p1 + p2 + w * 0.1848;
                break;
            case Spec::Colour::Brown:  // leaky integration, so it does not wander off
                brown = (brown + 0.02 * w) / 1.02;
                x = brown;
                break;
        }
    }
    if (spec.lowpassHz > 0) {
        // Two one-pole stages: a gentler knee than one would give, still cheap.
        double a = 1 - Maths::exp(-2 * std::numbers::pi * spec.lowpassHz / rate);
        double y1 = 0, y2 = 0;
        for (double& x : out) {
            y1 += a * (x - y1);
            y2 += a * (y1 - y2);
            x = y2;
        }
    }
    if (spec.bandHz > 0) {
        // A two-pole resonator of constant peak gain: the noise rings near one pitch, as a
        // squealing tyre does.
        const double w = 2 * std::numbers::pi * spec.bandHz / rate;
        const double alpha = Maths::sin(w) / (2 * std::max(0.3, static_cast<double>(spec.bandQ)));
        const double a0 = 1 + alpha, a1 = -2 * Maths::cos(w) / a0, a2 = (1 - alpha) / a0, b = alpha / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& x : out) {
            const double y = b * (x - x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            x = y;
        }
    }
    return out;
}

void writeNoise(const Spec& spec, int rate, std::span<double> out) {
    const std::size_t count = out.size();
    if (spec.sustain) {
        // Steady: the noise runs on past the end, and what comes after the end is blended into
        // the start, so the loop carries on across its seam with no step and no dip.
        const std::size_t seam = std::min(count / 4, samplesFor(kSeamSeconds, rate));
        const std::vector<double> stream = colouredNoise(spec, rate, count + seam);
        for (std::size_t i = 0; i < count; ++i) out[i] = stream[i];
        for (std::size_t i = 0; i < seam; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(seam);
            out[i] = stream[i] * std::sqrt(t) + stream[count + i] * std::sqrt(1 - t);
        }
    } else {
        const std::vector<double> stream = colouredNoise(spec, rate, count);
        std::copy(stream.begin(), stream.end(), out.begin());
        // A crash strikes and dies away.
        std::size_t attack = std::max<std::size_t>(std::min(samplesFor(kNoiseAttackSeconds, rate), count / 4), 1);
        std::size_t release = std::max<std::size_t>(std::min(samplesFor(kAttackSeconds, rate), count / 4), 1);
        double decay = Maths::log(kNoiseDecayTo) / static_cast<double>(count);
        for (std::size_t i = 0; i < count; ++i)
            out[i] *= Maths::exp(decay * static_cast<double>(i)) * envelope(i, count, attack, release);
    }
    // Its loudest moment is at the clip's volume, however the filters changed the level.
    double peak = 0;
    for (double x : out) peak = std::max(peak, std::abs(x));
    if (peak > 0)
        for (double& x : out) x /= peak;
}

// A piece of music: a whole number of samples to the sixteenth, so the bars stay on the grid.
std::size_t sixteenthOf(const Spec& spec, int rate) { return samplesFor(15.0 / spec.bpm, rate); }

// A struck note at `at` in `out` (cut at its end): the wave at `hz`, rising in 4 ms, falling away
// at `decay` a second and ended over 10 ms after `length` samples, at `level`.
void addNote(std::vector<double>& out, std::size_t at, std::size_t length, Spec::Wave wave, double hz,
             double level, double decay, int rate) {
    const double dt = hz / rate;
    const std::size_t attack = samplesFor(0.004, rate), release = samplesFor(0.01, rate);
    const std::size_t count = std::min(length + release, out.size() - std::min(at, out.size()));
    const double fall = Maths::exp(-decay / rate);
    double env = level, t = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double shape = i < attack ? static_cast<double>(i) / static_cast<double>(attack) : 1.0;
        if (i >= length) shape *= 1 - static_cast<double>(i - length) / static_cast<double>(release);
        // The triangle by hand (from 0 going up): the pad and the bass are most of a score's work.
        const double v = wave == Spec::Wave::Triangle ? (t < 0.25 ? 4 * t : t < 0.75 ? 2 - 4 * t : 4 * t - 4)
                                                       : waveAt(wave, t, dt);
        out[at + i] += env * shape * v;
        env *= fall;
        t += dt;
        if (t >= 1) t -= 1;
    }
}

// A drum at `at`: the kick a falling sine, the snare a crack of noise over a low tone, the hat a
// tick of the noise's highs.
void addDrum(std::vector<double>& out, std::size_t at, char drum, NoiseSource& noise, int rate) {
    const double seconds = drum == 'k' ? 0.3 : drum == 's' ? 0.2 : 0.05;
    const std::size_t count = std::min(samplesFor(seconds, rate), out.size() - std::min(at, out.size()));
    double phase = 0, low = 0;
    // Each decay a running product: one multiplication a sample.
    const double sweepFall = Maths::exp(-30.0 / rate), kickFall = Maths::exp(-12.0 / rate);
    const double snareFall = Maths::exp(-18.0 / rate), hatFall = Maths::exp(-70.0 / rate);
    double sweep = 1, fall = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double edge = std::min(1.0, static_cast<double>(i) / (0.001 * rate)) *
                            std::min(1.0, static_cast<double>(count - i) / (0.004 * rate));
        double v = 0;
        if (drum == 'k') {
            phase += (45 + 75 * sweep) / rate;
            sweep *= sweepFall;
            v = 0.9 * Maths::sin(2 * std::numbers::pi * phase) * fall;
            fall *= kickFall;
        } else {
            const double w = noise.next();
            low += 0.2 * (w - low);
            if (drum == 's') {
                phase += 185.0 / rate;
                v = (0.35 * low + 0.25 * Maths::sin(2 * std::numbers::pi * phase)) * fall;
                fall *= snareFall;
            } else {
                v = 0.18 * (w - low) * fall;
                fall *= hatFall;
            }
        }
        out[at + i] += v * edge;
    }
}

// Bass, pad, lead and drums, bar by bar. A looping piece lays what rings on past its last bar over
// the first, as it would sound going round again, so the loop has no seam. A piece played once (a
// jingle) lets its last chord ring on, its bass and pad held, and fades out over its last moment so
// it ends at silence.
void writeScore(const Spec& spec, int rate, std::span<double> out) {
    const std::size_t six = sixteenthOf(spec, rate), bar = 16 * six, length = out.size();
    const std::size_t ring = spec.loop ? 0 : samplesFor(kRingSeconds, rate);
    std::vector<double> mix(length + samplesFor(1.0, rate), 0.0);
    NoiseSource noise(spec.name);
    const std::size_t bars = spec.chords.size();
    for (std::size_t b = 0; b < bars; ++b) {
        const std::size_t start = b * bar;
        const Spec::Chord& chord = spec.chords[b];
        const bool last = !spec.loop && b + 1 == bars;
        int bass = chord.root;
        while (bass > 52) bass -= 12;
        while (bass < 40) bass += 12;
        if (last) {
            addNote(mix, start, bar + ring, Spec::Wave::Triangle, AudioSynth::noteFrequency(bass), 0.42, 1.5, rate);
        } else {
            // The bass walks the root, root, fifth, root on the beats.
            const int walk[4] = {0, 0, 7, 0};
            for (std::size_t beat = 0; beat < 4; ++beat)
                addNote(mix, start + beat * 4 * six, 3 * six, Spec::Wave::Triangle,
                        AudioSynth::noteFrequency(bass + walk[beat]), 0.42, 3, rate);
        }
        // The pad holds the chord through the bar, softly.
        int root = chord.root;
        while (root < 57) root += 12;
        while (root > 68) root -= 12;
        for (int step : {0, chord.minor ? 3 : 4, 7})
            addNote(mix, start, bar + (last ? ring : 0) - samplesFor(0.01, rate), Spec::Wave::Triangle,
                    AudioSynth::noteFrequency(root + step), 0.09, 0.6, rate);
        for (std::size_t e = 0; e < 8; ++e) {
            const std::size_t at = b * 8 + e;
            const int note = spec.lead[at];
            if (note <= 0) continue;
            // Held on through the holds after it (into the ring when it holds to the end); a held
            // note fades more slowly.
            std::size_t holds = 0;
            while (at + holds + 1 < spec.lead.size() && spec.lead[at + holds + 1] == Spec::kHold) ++holds;
            const bool toTheEnd = at + holds + 1 == spec.lead.size();
            const std::size_t span = 2 * six * (holds + 1) + (toTheEnd ? ring : 0);
            addNote(mix, start + e * 2 * six, span - samplesFor(0.012, rate), Spec::Wave::Square,
                    AudioSynth::noteFrequency(note), 0.11, 5.0 / static_cast<double>(holds + 1), rate);
        }
        for (std::size_t s = 0; s < 16; ++s)
            if (char d = spec.drums[b][s]; d != '.') addDrum(mix, start + s * six, d, noise, rate);
    }
    for (std::size_t i = 0; i < length; ++i) out[i] = mix[i];
    if (spec.loop)
        for (std::size_t i = length; i < mix.size(); ++i) out[(i - length) % length] += mix[i];
    double peak = 0;
    for (double x : out) peak = std::max(peak, std::abs(x));
    if (peak > 0)
        for (double& x : out) x /= peak;
    if (!spec.loop) {
        const std::size_t fade = std::min(length, samplesFor(kEndFadeSeconds, rate));
        for (std::size_t i = 0; i < fade; ++i)
            out[length - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
}

// Writes `v` as `bytes` little-endian bytes at `at`, moving `at` on.
void putLe(std::vector<std::uint8_t>& out, std::size_t& at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
}

void putTag(std::vector<std::uint8_t>& out, std::size_t& at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(tag[i]);
}
}  // namespace

double AudioSynth::noteFrequency(int note) { return 440.0 * Maths::pow(2.0, (note - 69) / 12.0); }

std::size_t AudioSynth::sampleCount(const AudioClipSpec& spec, int sampleRate) {
    if (spec.kind == Spec::Kind::Wav) return spec.samples.size();
    if (spec.kind == Spec::Kind::Score)
        return spec.chords.size() * 16 * sixteenthOf(spec, sampleRate) +
               (spec.loop || spec.chords.empty() ? 0 : samplesFor(kRingSeconds, sampleRate));
    if (spec.kind == Spec::Kind::Jingle) return spec.notes.size() * samplesFor(spec.noteSeconds, sampleRate);
    return samplesFor(spec.seconds, sampleRate);
}

std::vector<std::int16_t> AudioSynth::render(const AudioClipSpec& spec, int sampleRate) {
    std::vector<double> wave(sampleCount(spec, sampleRate), 0.0);
    std::span<double> all(wave);
    switch (spec.kind) {
        case Spec::Kind::Tone: writeNote(spec.wave, spec.frequency, sampleRate, all); break;
        case Spec::Kind::Jingle: {
            std::size_t step = samplesFor(spec.noteSeconds, sampleRate);
            for (std::size_t n = 0; n < spec.notes.size(); ++n)
                writeNote(spec.wave, noteFrequency(spec.notes[n]), sampleRate, all.subspan(n * step, step));
            break;
        }
        case Spec::Kind::Noise: writeNoise(spec, sampleRate, all); break;
        case Spec::Kind::Score:
            if (!wave.empty()) writeScore(spec, sampleRate, all);
            break;
        case Spec::Kind::Wav:
            for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = spec.samples[i] / 32767.0;
            break;
    }
    std::vector<std::int16_t> out(wave.size());
    double scale = std::clamp(static_cast<double>(spec.volume), 0.0, 1.0) * 32767.0;
    for (std::size_t i = 0; i < wave.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(wave[i] * scale), -32767L, 32767L));
    return out;
}

std::vector<std::uint8_t> AudioSynth::toWav(std::span<const std::int16_t> samples, int sampleRate, int channels) {
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::size_t at = 0;
    putTag(out, at, "RIFF");
    putLe(out, at, 36 + dataBytes, 4);
    putTag(out, at, "WAVE");
    putTag(out, at, "fmt ");
    putLe(out, at, 16, 4);  // PCM header size
    putLe(out, at, 1, 2);   // PCM
    const auto frameBytes = static_cast<std::uint32_t>(2 * channels);
    putLe(out, at, static_cast<std::uint32_t>(channels), 2);
    putLe(out, at, static_cast<std::uint32_t>(sampleRate), 4);
    putLe(out, at, static_cast<std::uint32_t>(sampleRate) * frameBytes, 4);  // bytes a second
    putLe(out, at, frameBytes, 2);                                           // bytes a frame
    putLe(out, at, 16, 2);                                          // bits a sample
    putTag(out, at, "data");
    putLe(out, at, dataBytes, 4);
    for (std::int16_t v : samples) putLe(out, at, static_cast<std::uint16_t>(v), 2);
    return out;
}
