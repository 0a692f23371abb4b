#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "tools/synth/MixBuffer.h"
#include "tools/synth/SynthDescription.h"

namespace ropeshot::synth {

// A level in decibels as a linear gain.
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// The note a layer of an instrument plays; a sound's layers play with the defaults.
struct NoteContext {
    double hz = 0;       // the note's pitch, for layers that follow it
    double seconds = 0;  // how long the note lasts, for layers held for the note
    double velocity = 1;
};

// Adds one layer, with its repeats, to `out` from sample `start` on. `seed` makes its noise and jitter.
void RenderLayer(const LayerDesign& layer, const NoteContext& note, uint32_t seed, MixBuffer& out, size_t start);

// How long a layer sounds, repeats included, from the start of its sound or note.
double LayerSeconds(const LayerDesign& layer, const NoteContext& note);

}  // namespace ropeshot::synth
