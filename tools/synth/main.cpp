// ropeshot_synth: renders the game's sounds and music from their description into the asset folder.
//
//   ropeshot_synth                  render every sound and music loop of tools/synth/audio.json
//   ropeshot_synth rope_cut coin    render only these
//   ropeshot_synth --check          render in memory and compare with the files; exit 1 when any is stale
//
// Change a sound by editing its lines in the description, render it again, listen, and commit both.

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/audio/WavFile.h"
#include "tools/synth/DescriptionReader.h"
#include "tools/synth/Synthesizer.h"

namespace {

using ropeshot::synth::Rendered;

// Summarises a rendered file for the console line: length, peak and RMS level, both in dB relative
// to 32767.
std::string Levels(const engine::WavFile::Data& wav) {
    double peak = 0, sum = 0;
    for (int16_t s : wav.samples) {
        peak = std::max(peak, std::abs(static_cast<double>(s)));
        // The cast makes the product a double, so squares of loud samples add up without integer
        // overflow.
        sum += static_cast<double>(s) * s;
    }
    // The divisor is at least 1, so a file without samples gives an RMS of 0 instead of dividing
    // by zero.
    const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(wav.samples.size(), 1)));
    // Silence would give log10(0), minus infinity, so it is shown as -120. A peak of 16384 gives
    // about -6.0 dB.
    auto db = [](double v) { return v > 0 ? 20.0 * std::log10(v / 32767.0) : -120.0; };
    return fmt::format("{:6.3f} s  peak {:6.1f} dBFS  rms {:6.1f} dBFS", wav.info.Seconds(), db(peak), db(rms));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sounds and music from their description."};
    std::string description = ROPESHOT_SYNTH_DESCRIPTION;
    std::string out = ROPESHOT_AUDIO_DIR;
    bool check = false;
    std::vector<std::string> only;
    app.add_option("--description", description, "the description file")->check(CLI::ExistingFile);
    app.add_option("--out", out, "the folder the files go to");
    app.add_flag("--check", check, "compare the files with the description instead of writing them");
    app.add_option("names", only, "render only these sounds or loops");
    // The macro returns from main by itself on a bad argument or --help, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);

    std::vector<std::string> errors;
    const auto read = ropeshot::synth::DescriptionReader::Read(description, errors);
    // Messages are printed even when reading succeeded; only a missing result ends the run.
    for (const auto& e : errors) std::cerr << e << '\n';
    if (!read) return 1;

    std::vector<Rendered> files = ropeshot::synth::Synthesizer::RenderAll(*read);
    std::set<std::string> described;
    // Filled before the list is narrowed to the requested names, because both the name check and
    // the search for leftover files need the full set.
    for (const Rendered& f : files) described.insert(f.name);
    for (const std::string& name : only) {
        // One unknown name ends the run before any file is written, even if the other names are
        // valid.
        if (!described.contains(name)) {
            std::cerr << description << ": no sound or music \"" << name << "\"\n";
            return 1;
        }
    }
    if (!only.empty()) {
        std::erase_if(files, [&](const Rendered& f) { return std::find(only.begin(), only.end(), f.name) == only.end(); });
    }

    // Faults are counted rather than ending the loop, so one run reports every bad file and the
    // exit code still becomes 1.
    int faults = 0;
    std::error_code ec;
    if (!check) std::filesystem::create_directories(out, ec);
    for (const Rendered& f : files) {
        const std::filesystem::path file = std::filesystem::path(out) / (f.name + ".wav");
        std::string error;
        if (check) {
            const auto existing = engine::WavFile::Read(file, error);
            // A file that can't be read counts as a difference too, with the read error as its
            // text.
            const auto difference = existing ? ropeshot::synth::Synthesizer::Compare(f.wav, *existing) : error;
            if (difference) {
                std::cerr << file.string() << ": not what the description gives: " << *difference << '\n';
                ++faults;
            }
        } else if (!engine::WavFile::Write(file, f.wav, error)) {
            std::cerr << file.string() << ": " << error << '\n';
            ++faults;
        } else {
            std::cout << fmt::format("{:<16} {}\n", f.name, Levels(f.wav));
        }
    }
    // Leftover files are looked for only in a full check; a run with names judges just those. With
    // the error code, a folder that can't be opened yields an empty loop instead of an exception.
    if (check && only.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(out, ec)) {
            // The stem is compared, so coin.wav needs a described "coin". Other extensions are
            // ignored.
            if (entry.path().extension() == ".wav" && !described.contains(entry.path().stem().string())) {
                std::cerr << entry.path().string() << ": the description has no sound or music of this name\n";
                ++faults;
            }
        }
    }
    if (check && faults == 0) std::cout << "audio files match " << description << '\n';
    return faults == 0 ? 0 : 1;
}
