/*
 * One collision with a layer that BlowsUp accepts runs the whole blast: effect, sounds, camera
 * jolt and the timed removals. The explosion is optional; without it the rest still happens.
 */
#include "game/gameplay/Bomb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/tween/Tweens.h"
#include "game/base/Constants.h"
#include "game/base/SoundCue.h"
#include "game/gameplay/CameraPunch.h"

namespace game {

ENGINE_DEFINE_TYPE(Bomb)

void Bomb::DeclareFields(engine::FieldList<Bomb>& f) {
    f("explosionParticleSystemContainer", &Bomb::explosionParticleSystemContainer);
}

bool Bomb::BlowsUp(int layer) {
    return layer == Constants::GameConst::LAYER_DESTROYER_ID || layer == Constants::GameConst::LAYER_ROCK_ID ||
           layer == Constants::GameConst::LAYER_WOOD_ID;
}

void Bomb::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !BlowsUp(collision.gameObject->Layer())) return;
    engine::GameObject* explosion = explosionParticleSystemContainer.Get();
    // Moved up to the bomb's parent, keeping its place, because the bomb goes after 0.25 s while
    // the effect lasts 1 s; as a child it would be scaled and removed with the bomb.
    if (explosion) explosion->transform().SetParent(transform().Parent(), true);
    // The 0.15 s tween to scale 1 ends before the bomb is removed at 0.25 s.
    engine::Tweens::Scale(transform(), glm::vec3(1.0f), kPopSeconds);
    if (explosion) explosion->SetActive(true);
    PlaySound(world(), sounds::kBombBlast);
    if (CameraPunch* jolt = CameraPunch::OfMainCamera(world())) jolt->Punch();
    // Read before the struck object is handed to Destroy below.
    const int struck = collision.gameObject->Layer();
    if (struck == Constants::GameConst::LAYER_WOOD_ID) PlaySound(world(), sounds::kWoodBreak);
    if (struck == Constants::GameConst::LAYER_ROCK_ID) PlaySound(world(), sounds::kRockBreak);
    world().Destroy(*collision.gameObject);
    world().Destroy(gameObject(), kRemoveBombAfter);
    if (explosion) world().Destroy(*explosion, kRemoveExplosionAfter);
}

}  // namespace game
