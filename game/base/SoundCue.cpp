/*
 * Starts a cue by copying its volume, pitch spread and group into the play options.
 */
#include "game/base/SoundCue.h"

#include "engine/audio/Audio.h"

namespace game {

void PlaySound(engine::World& world, const SoundCue& cue) {
    engine::Audio::Of(world).Play(cue.name, {.volume = cue.volume, .pitchVariation = cue.pitchVariation, .group = cue.group});
}

}  // namespace game
