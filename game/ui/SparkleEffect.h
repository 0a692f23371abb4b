#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// A particle effect of the interface, where the engine's particles (drawn in the world, under the canvas)
// cannot be seen: bursts of sparks, copies of one template image, fly out from the middle of the element,
// shrink and fade, while an optional ray object behind them turns. Played and stopped like a particle
// system: Play switches the object on; after Stop the sparks in flight live out their lives.
class SparkleEffect : public engine::Component {
    ENGINE_TYPE(SparkleEffect, engine::Component)

public:
    // The template of one spark: a child of this object, kept inactive.
    engine::Ref<engine::Image> spark;
    // Shown and turned while playing; optional.
    engine::Ref<engine::GameObject> rays;
    int burst = 8;
    // Seconds between bursts.
    float interval = 0.45f;
    // How far a spark flies (canvas units) and how long it lives.
    float distance = 300.0f;
    float lifetime = 0.9f;
    // Degrees per second.
    float raysSpeed = 40.0f;
    // Each spark takes one of these; the template's colour when empty.
    std::vector<engine::Color> palette;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

    void Awake() override;
    void Update() override;
    // Switched off, the effect is over: its sparks go with it.
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<SparkleEffect>& f);

private:
    engine::Routine Emit();
    void Spark();

    bool playing = false;
    std::vector<engine::Ref<engine::GameObject>> sparks;
    // Sparks draw from a source of their own: a seeded run plays the same whatever effects it shows.
    engine::Random random{0x5ba4c1e5};
};

}  // namespace game
