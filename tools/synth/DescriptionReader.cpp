/*
 * Turns a JSON document into a checked synth description, gathering problems as text in the
 * caller's error list instead of throwing. Read loads and parses a file and hands the result to
 * Parse, which walks sounds and music with one Reader and its typed field readers. A field reader
 * leaves its output alone when the key is absent or the value is bad, so defaults survive and
 * reading goes on to find further mistakes. Half-filled designs may exist along the way, but Parse
 * returns them only if it added no error.
 */
#include "tools/synth/DescriptionReader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ropeshot::synth {
namespace {

using nlohmann::json;

// An empty object to loop over when a value has the wrong type. It lives at namespace scope
// because the loops below hold iterators or references into it.
const json kNone = json::object();

// Compares plain ASCII ranges, so the locale has no say: "rope_cut2" passes, while "Rope", "a.b",
// "a/b" and an empty name do not.
bool FileNameSafe(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// Holds only a view of the file name and a reference to the error list, so both must outlive it.
// It keeps no other state: the place in the document travels along as the `at` argument.
class Reader {
public:
    Reader(std::string_view file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    // Records the problem and returns, so callers must leave or carry on by themselves. A line
    // reads like "fx.json: /sounds/snap/peak: expected a number"; the document root has an empty
    // pointer and is shown as "/".
    void Fail(const std::string& pointer, std::string_view what) {
        errors_.push_back(fmt::format("{}: {}: {}", file_, pointer.empty() ? "/" : pointer, what));
    }

    // False only when `j` is no object, where looking up keys would be pointless. An unknown key
    // is reported but still gives true, so the known keys beside it are checked in the same pass.
    // Without that report a misspelled optional key would silently leave its default in place.
    bool Object(const json& j, const std::string& at, std::initializer_list<std::string_view> keys) {
        if (!j.is_object()) {
            Fail(at, "expected an object");
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (std::string_view k : keys) known = known || key == k;
            if (!known) Fail(at + "/" + key, "unknown key");
        }
        return true;
    }

    // Both bounds are allowed values. An absent key is no error here; callers that require one
    // check for it themselves.
    void Number(const json& j, const std::string& at, const char* key, double& out, double min, double max) {
        if (!j.contains(key)) return;
        const json& v = j.at(key);
        if (!v.is_number()) {
            Fail(at + "/" + key, "expected a number");
            return;
        }
        const double d = v.get<double>();
        if (!(d >= min && d <= max)) {
            Fail(at + "/" + key, fmt::format("{} is outside {}..{}", d, min, max));
            return;
        }
        out = d;
    }

    void Integer(const json& j, const std::string& at, const char* key, int& out, int min, int max) {
        if (!j.contains(key)) return;
        const json& v = j.at(key);
        // The range is tested in 64 bits before narrowing to int, so 4294967297 is refused rather
        // than wrapped to 1. A number written as 3.0 is stored as floating point and is refused
        // too.
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max) {
            Fail(at + "/" + key, fmt::format("expected a whole number in {}..{}", min, max));
            return;
        }
        out = v.get<int>();
    }

    // A number, or [from, to].
    bool Range(const json& j, const std::string& at, const char* key, double& from, double& to, double min,
               double max) {
        // False means either that the key is absent, which is silent, or that its value is bad,
        // which is reported below. A caller that must tell the two apart asks contains() as well.
        if (!j.contains(key)) return false;
        const json& v = j.at(key);
        const std::string where = at + "/" + key;
        auto in = [&](const json& n) { return n.is_number() && n.get<double>() >= min && n.get<double>() <= max; };
        if (in(v)) {
            from = to = v.get<double>();
            return true;
        }
        if (v.is_array() && v.size() == 2 && in(v[0]) && in(v[1])) {
            // The order of the two is not checked, so a falling pair such as [800, 200] is as good
            // as a rising one.
            from = v[0].get<double>();
            to = v[1].get<double>();
            return true;
        }
        Fail(where, fmt::format("expected a number or [from, to], each in {}..{}", min, max));
        return false;
    }

    // The accepted names are collected while searching, so when none matches the message can list
    // them all. A value that is not a string falls through to the same message.
    template <typename E>
    void Enum(const json& j, const std::string& at, const char* key, E& out,
              std::initializer_list<std::pair<std::string_view, E>> names) {
        if (!j.contains(key)) return;
        const json& v = j.at(key);
        std::string list;
        for (const auto& [name, value] : names) {
            if (v.is_string() && v.get<std::string>() == name) {
                out = value;
                return;
            }
            list += (list.empty() ? "" : ", ") + std::string(name);
        }
        Fail(at + "/" + key, fmt::format("expected one of {}", list));
    }

    void Filter(const json& j, const std::string& at, FilterDesign& f) {
        if (!Object(j, at, {"type", "hz", "q"})) return;
        Enum(j, at, "type", f.type,
             {{"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}});
        // Enum says nothing about an absent key, so a required one needs its own check.
        if (!j.contains("type")) Fail(at, "missing \"type\"");
        if (!Range(j, at, "hz", f.fromHz, f.toHz, 20, 20000)) Fail(at, "missing \"hz\"");
        Number(j, at, "q", f.q, 0.1, 30);
    }

    void Repeat(const json& j, const std::string& at, RepeatDesign& r) {
        if (!Object(j, at, {"count", "every", "decay", "jitter"})) return;
        Integer(j, at, "count", r.count, 0, 64);
        Number(j, at, "every", r.every, 0.001, 2);
        Number(j, at, "decay", r.decayDb, -60, 0);
        Number(j, at, "jitter", r.jitter, 0, 12);
    }

    // The order of the first reads matters: the wave decides what a missing "hz" means, and that
    // decides whether "ratio" is allowed. `inInstrument` is true for layers played by notes and
    // false for those of a plain sound.
    void Layer(const json& j, const std::string& at, LayerDesign& l, bool inInstrument) {
        if (!Object(j, at, {"wave", "hz", "ratio", "curve", "duty", "vibrato", "steps", "at", "attack", "hold",
                            "decay", "decay_curve", "gain", "drive", "filter", "repeat"})) {
            return;
        }
        Enum(j, at, "wave", l.wave,
             {{"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
              {"noise", Wave::Noise}});
        if (!j.contains("wave")) Fail(at, "missing \"wave\"");
        const bool hasHz = Range(j, at, "hz", l.fromHz, l.toHz, 0, 20000);
        // A bad "hz" has already been reported. Going on would treat it as missing and add
        // misleading errors, so the rest of this layer stays unchecked until it is corrected.
        if (!hasHz && j.contains("hz")) return;
        if (!hasHz) {
            if (l.wave == Wave::Noise) {
                // Noise needs no pitch. This case comes before the instrument one, so noise
                // without "hz" does not follow the note, and a "ratio" on it is an error even in
                // an instrument.
                l.fromHz = l.toHz = 0;
            } else if (inInstrument) {
                l.followsNote = true;
            } else {
                Fail(at, "missing \"hz\"");
            }
        }
        if (j.contains("ratio") && !l.followsNote) Fail(at + "/ratio", "only for a layer that follows the note");
        Number(j, at, "ratio", l.ratio, 0.125, 16);
        Number(j, at, "curve", l.curve, 0.05, 20);
        Number(j, at, "duty", l.duty, 0.05, 0.95);
        if (j.contains("vibrato")) {
            double depth = 0, rate = 0;
            // Borrows the [from, to] form for [semitones, hertz], so both share the limits 0..100.
            // A single number sets both: 5 means 5 semitones at 5 Hz.
            if (Range(j, at, "vibrato", depth, rate, 0, 100)) {
                l.vibratoSemitones = depth;
                l.vibratoHz = rate;
            }
        }
        if (j.contains("steps")) {
            const json& steps = j.at("steps");
            if (!steps.is_array()) Fail(at + "/steps", "expected a list of [seconds, ratio]");
            // The type is tested again in the loop condition because a non-array is only reported
            // above, and indexing one by number would throw.
            for (size_t i = 0; steps.is_array() && i < steps.size(); ++i) {
                const json& s = steps[i];
                if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number() ||
                    s[0].get<double>() < 0 || s[1].get<double>() <= 0) {
                    Fail(fmt::format("{}/steps/{}", at, i), "expected [seconds, ratio] with a positive ratio");
                    // Only the bad entry is skipped, so the remaining ones are still checked. A
                    // time of 0 is fine, a ratio of 0 is not.
                    continue;
                }
                l.steps.push_back({s[0].get<double>(), s[1].get<double>()});
            }
        }
        Number(j, at, "at", l.at, 0, 10);
        Number(j, at, "attack", l.attack, 0, 10);
        // "hold" takes either seconds or the word "note", which makes the layer last as long as
        // the note and so makes sense only in an instrument.
        if (j.contains("hold") && j.at("hold").is_string()) {
            if (j.at("hold") != "note" || !inInstrument) {
                Fail(at + "/hold", inInstrument ? "expected seconds or \"note\"" : "expected seconds");
            }
            l.holdsNote = true;
        } else {
            Number(j, at, "hold", l.hold, 0, 10);
        }
        Number(j, at, "decay", l.decay, 0, 10);
        Number(j, at, "decay_curve", l.decayCurve, 0.1, 20);
        Number(j, at, "gain", l.gainDb, -60, 24);
        Number(j, at, "drive", l.drive, 0, 50);
        if (j.contains("filter")) Filter(j.at("filter"), at + "/filter", l.filter);
        if (j.contains("repeat")) Repeat(j.at("repeat"), at + "/repeat", l.repeat);
    }

    std::vector<LayerDesign> Layers(const json& j, const std::string& at, bool inInstrument) {
        std::vector<LayerDesign> layers;
        if (!j.contains("layers")) {
            Fail(at, "missing \"layers\"");
            return layers;
        }
        const json& list = j.at("layers");
        // An empty list is an error as well, so an accepted sound or instrument has at least one
        // layer.
        if (!list.is_array() || list.empty()) {
            Fail(at + "/layers", "expected a list of layers");
            return layers;
        }
        // The new element is filled in place through its reference before the next one is added,
        // so growth of the vector cannot leave that reference dangling.
        for (size_t i = 0; i < list.size(); ++i) Layer(list[i], fmt::format("{}/layers/{}", at, i), layers.emplace_back(), inInstrument);
        return layers;
    }

    // Splits the text at white space and gives each token one step, except "|", which is only a
    // visual divider. "C4 - . | x" is a C4 over steps 0 and 1, a rest at 2 and an "x" at 3, four
    // steps in all.
    void Pattern(const std::string& at, TrackDesign& track) {
        std::istringstream tokens(track.pattern);
        std::string token;
        int step = 0;
        while (tokens >> token) {
            if (token == "|") continue;
            if (token == ".") {
                ++step;
                continue;
            }
            if (token == "-") {
                // A hold must touch the end of the last note. In "C4 . -" the note ends before
                // step 1 but the hold stands at step 2, so it is refused. The sum relies on a new
                // note lasting one step.
                if (track.notes.empty() || track.notes.back().step + track.notes.back().steps != step) {
                    Fail(at, fmt::format("step {}: \"-\" follows no note", step));
                } else {
                    ++track.notes.back().steps;
                }
                // Counted even after an error, so that later messages still name the right step.
                ++step;
                continue;
            }
            NoteEvent note;
            note.step = step;
            std::string_view body = token;
            if (const size_t v = body.find('@'); v != std::string_view::npos) {
                const std::string_view vel = body.substr(v + 1);
                double value = -1;
                const auto [end, ec] = std::from_chars(vel.data(), vel.data() + vel.size(), value);
                // Checking `end` refuses trailing characters, as in "0.5x", which from_chars alone
                // would accept as 0.5.
                if (ec != std::errc{} || end != vel.data() + vel.size() || value < 0 || value > 2) {
                    Fail(at, fmt::format("step {}: \"{}\": a velocity is a number in 0..2", step, token));
                }
                note.velocity = value;
                body = body.substr(0, v);
            }
            // An "x" leaves the list of frequencies empty: a hit without a pitch of its own.
            if (body != "x") {
                size_t from = 0;
                // The `<=` lets an empty last name through to NoteHz, which refuses it. With `<`,
                // "C4+" would pass as a plain C4 and "@0.5" as a note without a name.
                while (from <= body.size()) {
                    const size_t plus = body.find('+', from);
                    const std::string_view name = body.substr(from, plus == std::string_view::npos ? body.npos : plus - from);
                    if (const auto hz = DescriptionReader::NoteHz(name)) {
                        note.hz.push_back(*hz);
                    } else {
                        Fail(at, fmt::format("step {}: \"{}\" is not a note, a chord, \"x\", \".\" or \"-\"", step, token));
                        // One message per token is enough, even if several names of a chord are
                        // wrong.
                        break;
                    }
                    if (plus == std::string_view::npos) break;
                    from = plus + 1;
                }
            }
            track.notes.push_back(std::move(note));
            ++step;
        }
        if (step == 0) Fail(at, "an empty pattern");
        // The length counts rests and holds too, so it can be greater than the number of notes. A
        // pattern of nothing but "|" has no steps and is refused above.
        track.patternSteps = step;
    }

    // Instruments are read before tracks, since each track's instrument is looked up among those
    // already stored.
    void Music(const json& j, const std::string& at, MusicDesign& m) {
        if (!Object(j, at, {"sample_rate", "bpm", "beats_per_bar", "steps_per_beat", "bars", "peak", "echo",
                            "instruments", "tracks"})) {
            return;
        }
        Integer(j, at, "sample_rate", m.sampleRate, 8000, 96000);
        Number(j, at, "bpm", m.bpm, 30, 300);
        Integer(j, at, "beats_per_bar", m.beatsPerBar, 1, 16);
        Integer(j, at, "steps_per_beat", m.stepsPerBeat, 1, 16);
        Integer(j, at, "bars", m.bars, 1, 256);
        Number(j, at, "peak", m.peakDb, -40, 0);
        if (j.contains("echo")) {
            const json& e = j.at("echo");
            if (Object(e, at + "/echo", {"beats", "feedback", "damp"})) {
                Number(e, at + "/echo", "beats", m.echoBeats, 0.01, 16);
                Number(e, at + "/echo", "feedback", m.echoFeedback, 0, 0.95);
                Number(e, at + "/echo", "damp", m.echoDampHz, 100, 20000);
            }
        }
        if (!j.contains("instruments") || !j.at("instruments").is_object()) {
            Fail(at + "/instruments", "expected an object of instruments");
        } else {
            for (const auto& [name, value] : j.at("instruments").items()) {
                const std::string where = at + "/instruments/" + name;
                // The entry is created even if its layers have errors, so tracks that use it do
                // not add a misleading "no instrument" on top.
                if (Object(value, where, {"layers"})) m.instruments[name].layers = Layers(value, where, true);
            }
        }
        if (!j.contains("tracks") || !j.at("tracks").is_array()) {
            Fail(at + "/tracks", "expected a list of tracks");
            return;
        }
        const json& tracks = j.at("tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const std::string where = fmt::format("{}/tracks/{}", at, i);
            const json& t = tracks[i];
            if (!Object(t, where, {"instrument", "gain", "echo", "pattern"})) continue;
            TrackDesign& track = m.tracks.emplace_back();
            if (!t.contains("instrument") || !t.at("instrument").is_string()) {
                Fail(where, "missing \"instrument\"");
            } else {
                track.instrument = t.at("instrument").get<std::string>();
                if (!m.instruments.contains(track.instrument)) {
                    Fail(where + "/instrument", fmt::format("no instrument \"{}\"", track.instrument));
                }
            }
            Number(t, where, "gain", track.gainDb, -60, 24);
            Number(t, where, "echo", track.echoDb, -120, 24);
            // A long pattern may be split into a list of strings, one line of the file per phrase.
            const json pattern = t.contains("pattern") ? t.at("pattern") : json();
            bool lines = pattern.is_array() && !pattern.empty();
            // The range is chosen once, before the loop changes `lines`; anything but a non-empty
            // array loops over nothing. One element that is not a string spoils the whole list.
            for (const json& line : lines ? pattern : kNone) lines = lines && line.is_string();
            if (!pattern.is_string() && !lines) {
                Fail(where + "/pattern", "expected a string of steps, or a list of them");
                continue;
            }
            if (pattern.is_string()) {
                track.pattern = pattern.get<std::string>();
            } else {
                // The space keeps tokens of neighbouring lines apart: "C4" and "D4" become "C4 D4
                // ", not "C4D4". Steps run on across the lines, so one may begin with "-" to hold
                // the last note of the line before.
                for (const json& line : pattern) track.pattern += line.get<std::string>() + " ";
            }
            Pattern(where + "/pattern", track);
        }
    }

private:
    std::string_view file_;
    std::vector<std::string>& errors_;
};

}  // namespace

// Takes a capital letter, at most one "#" or "b", and an octave 0..9. "Bb3" gives semitone 11 - 1
// = 10, MIDI number 12 * 4 + 10 = 58 and about 233.1 Hz.
std::optional<double> DescriptionReader::NoteHz(std::string_view name) {
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    size_t i = 1;
    // The length check above makes this index valid. An accidental may cross the octave: "Cb4"
    // becomes semitone -1 and MIDI number 59, the same as "B3".
    if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
    int octave = 0;
    const auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    // Reading must stop exactly at the end of the name, which refuses "C#" without an octave,
    // "C##4" and "C4x".
    if (ec != std::errc{} || end != name.data() + name.size() || octave < 0 || octave > 9) return std::nullopt;
    const int midi = 12 * (octave + 1) + semitone;
    // Equal temperament around A4: 12 * 5 + 9 = 69 gives exactly 440 Hz, and each 12 up or down
    // doubles or halves it.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<SynthDescription> DescriptionReader::Parse(const json& document, std::string_view file,
                                          std::vector<std::string>& errors) {
    // The caller's list may already hold errors of other files, so success is judged by whether it
    // grew, not by whether it is empty.
    const size_t before = errors.size();
    Reader r(file, errors);
    SynthDescription description;
    if (!r.Object(document, "", {"sample_rate", "sounds", "music"})) return std::nullopt;
    r.Integer(document, "", "sample_rate", description.sampleRate, 8000, 96000);
    if (document.contains("sounds")) {
        const json& sounds = document.at("sounds");
        if (!sounds.is_object()) r.Fail("/sounds", "expected an object of sounds");
        // A wrong type has just been reported, and looping over the empty object then skips the
        // sounds but still lets the music be checked. Entries come in the order of their names, as
        // the JSON library sorts keys, not in file order.
        for (const auto& [name, value] : sounds.is_object() ? sounds.items() : kNone.items()) {
            const std::string at = "/sounds/" + name;
            if (!FileNameSafe(name)) r.Fail(at, "a name is lower-case letters, digits and \"_\" (it names the file)");
            if (!r.Object(value, at, {"peak", "layers"})) continue;
            SoundDesign& sound = description.sounds.emplace_back();
            sound.name = name;
            r.Number(value, at, "peak", sound.peakDb, -40, 0);
            sound.layers = r.Layers(value, at, false);
        }
    }
    if (document.contains("music")) {
        const json& music = document.at("music");
        if (!music.is_object()) r.Fail("/music", "expected an object of music loops");
        for (const auto& [name, value] : music.is_object() ? music.items() : kNone.items()) {
            if (!FileNameSafe(name)) r.Fail("/music/" + name, "a name is lower-case letters, digits and \"_\" (it names the file)");
            MusicDesign& m = description.music.emplace_back();
            m.name = name;
            r.Music(value, "/music/" + name, m);
        }
    }
    if (errors.size() != before) return std::nullopt;
    return description;
}

std::optional<SynthDescription> DescriptionReader::Read(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(fmt::format("{}: cannot be read", file.string()));
        return std::nullopt;
    }
    // The last argument turns exceptions off: broken or empty text gives a discarded value, which
    // becomes an entry in the error list like any other problem.
    const json document = json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        errors.push_back(fmt::format("{}: not valid JSON", file.string()));
        return std::nullopt;
    }
    return Parse(document, file.string(), errors);
}

}  // namespace ropeshot::synth
