#pragma once
// How one named clip is made, as assets/audio.json describes it: a tone, a jingle of notes or a
// burst of filtered noise, or a recording (a WAV file beside it, such as a passenger's spoken line).
#include <cstdint>
#include <string>
#include <vector>

struct AudioClipSpec {
    enum class Kind { Tone, Jingle, Noise, Wav, Score };
    enum class Wave { Sine, Square, Triangle, Sawtooth };
    enum class Colour { White, Pink, Brown };

    std::string name;
    Kind kind = Kind::Tone;
    float volume = 1;  // peak amplitude, 0..1 of full scale
    bool loop = false;
    bool voice = false;  // a spoken line: the engines duck under it
    bool effect = false; // a sound of the world: under the effects volume even as a source's clip
    // Tone and jingle.
    Wave wave = Wave::Sine;
    float frequency = 440;  // Hz, a tone's
    float seconds = 0;      // a tone's or a noise's length
    // Jingle: MIDI note numbers (69 is A4 = 440 Hz), each held noteSeconds.
    std::vector<int> notes;
    float noteSeconds = 0;
    // Noise.
    Colour colour = Colour::White;
    float lowpassHz = 0;  // 0: unfiltered
    float bandHz = 0;     // a resonance the noise is narrowed to (a squeal's), 0: none
    float bandQ = 1;      // how narrow: the centre over the width
    bool sustain = false; // steady and seamless when looped (a bed of road or wind), instead of a burst
    // Wav: the file, relative to the folder of audio.json; the words said in it, as the game
    // speaks them; its sound once loaded (mono, the mixer's rate), played at `volume` of its level.
    std::string file;
    std::string words;
    std::vector<std::int16_t> samples;
    // Score: a piece of music at `bpm` crotchets a minute in bars of four, made at start. Each bar
    // has a chord (its root as a MIDI note, major or minor) the bass and the pad play, eight
    // eighth notes of the lead (0 a rest, kHold the note before held on) and sixteen sixteenths of
    // drums ('k' kick, 's' snare, 'h' hat, '.' nothing). Not looping, it is a jingle: its last
    // chord rings on a moment past the bars and fades to silence.
    struct Chord {
        int root = 60;
        bool minor = false;
    };
    static constexpr int kHold = -1;
    float bpm = 120;
    std::vector<Chord> chords;
    std::vector<int> lead;
    std::vector<std::string> drums;
};
