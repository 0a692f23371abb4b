#pragma once

#include <map>
#include <string>
#include <vector>

namespace ropeshot::synth {

// What the synthesiser renders, as read from its description file (tools/synth/audio.json). The records
// mirror the file's keys; README.md beside this file documents each.

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct FilterDesign {
    FilterType type = FilterType::None;
    double fromHz = 1000;
    double toHz = 1000;
    double q = 0.707;
};

// A layer sounding again `count` times, `every` seconds apart, each time `decayDb` quieter and up to
// `jitter` semitones off pitch (rubble, a jingle of coins).
struct RepeatDesign {
    int count = 0;
    double every = 0.05;
    double decayDb = 0;
    double jitter = 0;
};

// A change of pitch at a moment of the layer: from `at` seconds on, the frequency is multiplied by `ratio`
// (the two-note rise of a coin).
struct PitchStep {
    double at = 0;
    double ratio = 1;
};

// One oscillator through an envelope and an optional filter.
struct LayerDesign {
    Wave wave = Wave::Sine;
    // Frequency from the start to the end of the envelope (exponential), bent by `curve` (below 1: most of
    // the change early). In an instrument, a layer without `hz` follows the note, times `ratio`. For noise,
    // `hz` is a sample-and-hold rate (0: white noise).
    double fromHz = 440;
    double toHz = 440;
    bool followsNote = false;
    double ratio = 1;
    double curve = 1;
    double duty = 0.5;
    double vibratoSemitones = 0;
    double vibratoHz = 0;
    std::vector<PitchStep> steps;
    double at = 0;
    double attack = 0.002;
    double hold = 0;
    bool holdsNote = false;  // "hold": "note": held for as long as the note lasts
    double decay = 0.1;
    double decayCurve = 2;
    double gainDb = 0;
    double drive = 0;  // soft clipping, 0: none
    FilterDesign filter;
    RepeatDesign repeat;
};

struct SoundDesign {
    std::string name;
    double peakDb = -1;
    std::vector<LayerDesign> layers;
};

struct InstrumentDesign {
    std::vector<LayerDesign> layers;
};

// A note of a track's pattern: it starts at `step`, lasts `steps` steps and sounds every frequency of
// `hz` (a chord); an empty `hz` plays the instrument's own pitch (a drum).
struct NoteEvent {
    int step = 0;
    int steps = 1;
    std::vector<double> hz;
    double velocity = 1;
};

// One line of the music: steps of a pattern that repeats to fill the loop. Tokens: a note ("C4", "F#3",
// "Bb2"), a chord ("C4+E4+G4"), "x" (an instrument's own pitch, for drums), "." (a rest), "-" (the
// note before lasts one more step), "|" (a bar line, ignored); a note may end with "@0.6" (velocity).
struct TrackDesign {
    std::string instrument;
    double gainDb = 0;
    double echoDb = -120;  // send to the echo, -120: none
    std::string pattern;
    // The pattern read: its notes and its length in steps.
    std::vector<NoteEvent> notes;
    int patternSteps = 0;
};

struct MusicDesign {
    std::string name;
    int sampleRate = 22050;
    double bpm = 120;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 8;
    double peakDb = -3;
    double echoBeats = 0.75;
    double echoFeedback = 0.35;
    double echoDampHz = 3000;
    std::map<std::string, InstrumentDesign> instruments;
    std::vector<TrackDesign> tracks;
};

struct SynthDescription {
    int sampleRate = 44100;
    std::vector<SoundDesign> sounds;
    std::vector<MusicDesign> music;
};

}  // namespace ropeshot::synth
