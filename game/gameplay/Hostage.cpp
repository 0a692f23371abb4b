/*
 * Runs a hostage from dressing to loss. Start applies the chosen skin; ropes then register and
 * unregister themselves, and removing the last one stamps freedAt, which arms the checks in
 * FixedUpdate. A destroyer's touch on the main body and a failed fall both go through Lose, while
 * a limb hit enters at SetDamage directly. Since several contacts can arrive before the delayed
 * removal, separate flags keep the flash, the sound and the haptic to one each.
 */
#include "game/gameplay/Hostage.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/app/VibroSettings.h"
#include "game/base/Constants.h"
#include "game/base/FindSetup.h"
#include "game/base/SoundCue.h"
#include "game/gameplay/HitFlash.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/gameplay/Rope.h"
#include "game/meta/CustomizationManager.h"

namespace game {

ENGINE_DEFINE_TYPE(Hostage)

void Hostage::DeclareFields(engine::FieldList<Hostage>& f) {
    f("hostageParent", &Hostage::hostageParent)("meshRenderer", &Hostage::meshRenderer)(
        "bodyPartRenderers", &Hostage::bodyPartRenderers)("particleSystem", &Hostage::particleSystem)(
        "customHostageSetups", &Hostage::customHostageSetups);
}

void Hostage::Start() { Dress(); }

// Only switches items on: the items of the other skins are off in the model.
void Hostage::Dress() {
    const CustomizationManager* customization = CustomizationManager::InstanceFor(*this);
    // Without a customization manager the default skin is used.
    const auto type = customization ? customization->HostageType() : Enums::Customization::HostageType::Default;
    customHostageSetup = FindSetup(customHostageSetups, &CustomHostageSetup::HostageType, type);
    if (!customHostageSetup) {
        engine::Log::Error("hostage \"{}\": no setup for hostage skin {}", gameObject().Name(), static_cast<int>(type));
        return;
    }
    for (const engine::Ref<engine::GameObject>& item : customHostageSetup->ClothItems) {
        if (engine::GameObject* go = item.Get()) go->SetActive(true);
    }
    for (engine::MeshRenderer* renderer : BodyRenderers()) renderer->GetMaterial().SetColor(customHostageSetup->DummyColor);
}

// Lists the main renderer first, then the parts, skipping empty references and duplicates. A
// renderer named in both fields therefore gets one tint and one fade, not two competing tweens.
std::vector<engine::MeshRenderer*> Hostage::BodyRenderers() const {
    std::vector<engine::MeshRenderer*> out;
    if (engine::MeshRenderer* main = meshRenderer.Get()) out.push_back(main);
    for (const engine::Ref<engine::MeshRenderer>& part : bodyPartRenderers) {
        if (engine::MeshRenderer* renderer = part.Get(); renderer && std::find(out.begin(), out.end(), renderer) == out.end()) {
            out.push_back(renderer);
        }
    }
    return out;
}

// A rope added twice is listed once, so a single RemoveRope is enough to take it off.
void Hostage::AddRope(Rope* rope) {
    if (!usedRopes) usedRopes.emplace();
    const auto listed = std::find_if(usedRopes->begin(), usedRopes->end(),
                                     [rope](const engine::Ref<Rope>& r) { return r == rope; });
    if (listed == usedRopes->end()) usedRopes->emplace_back(rope);
}

void Hostage::RemoveRope(Rope* rope) {
    // A hostage that never had a rope is not marked as freed here. With two ropes, the first
    // removal leaves one and returns below; the second leaves none and releases the body.
    if (!usedRopes || usedRopes->empty()) return;
    const auto listed = std::find_if(usedRopes->begin(), usedRopes->end(),
                                     [rope](const engine::Ref<Rope>& r) { return r == rope; });
    if (listed != usedRopes->end()) usedRopes->erase(listed);
    if (!usedRopes->empty()) return;
    // The first release time is kept, so the kFreeSeconds limit does not start over.
    if (!freedAt) freedAt = world().GetTime().TimeSeconds();
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetConstraints(engine::RigidbodyConstraints::None);
    }
}

std::vector<Rope*> Hostage::UsedRopes() const {
    std::vector<Rope*> out;
    if (usedRopes) {
        for (const engine::Ref<Rope>& rope : *usedRopes) {
            if (Rope* r = rope.Get()) out.push_back(r);
        }
    }
    return out;
}

void Hostage::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || collision.collider->gameObject().Layer() != Constants::GameConst::LAYER_DESTROYER_ID) return;
    ShowWhatHit(collision.collider->gameObject());
    Lose();
}

void Hostage::ShowWhatHit(engine::GameObject& struck) {
    // The flag is shared with the limbs, which call this through HostageDamageSetter: a body
    // landing on several spikes flashes only the first object struck.
    if (hitShown) return;
    hitShown = true;
    HitFlash::Play(struck);
}

void Hostage::Lose() {
    // SetDamage raises the same event again at its end, so listeners hear of one loss more than
    // once and must tolerate repeats.
    OnHostageDamaged.Invoke();
    SetDamage();
    // Besides limiting the haptic to one, this flag stops the checks in FixedUpdate.
    if (!damaged) {
        VibroSettings::PlayHaptic(engine::HapticPattern::Failure);
        damaged = true;
    }
}

void Hostage::FixedUpdate() {
    // The checks run only between the last rope's removal and the loss; a hanging hostage may rest
    // as long as it likes.
    if (!freedAt || damaged || stranded) return;
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    const float dt = world().GetTime().DeltaTime();
    // Both timers measure unbroken time. A body that rests for 0.6 s and is then knocked above
    // kRestSpeed starts again from 0 and needs a full second more.
    restingFor = glm::length(body->Velocity()) < kRestSpeed ? restingFor + dt : 0.0f;
    outsideFor = OutsidePlayArea() ? outsideFor + dt : 0.0f;
    const bool tooLong = world().GetTime().TimeSeconds() - *freedAt >= static_cast<double>(kFreeSeconds);
    if (restingFor >= kRestSeconds || outsideFor >= kOutsideSeconds || tooLong) {
        // Set before Lose, so listeners called from there already see Stranded() as true, and the
        // next step does not report the loss again.
        stranded = true;
        Lose();
    }
}

// Past the sides or below the bottom; above the top it only flies and comes down again.
bool Hostage::OutsidePlayArea() const {
    const Level* level = GetComponentInParent<Level>();
    // Without a level there are no bounds to leave; the rest and total time limits still apply.
    if (!level) return false;
    const glm::vec4 area = level->WorldPlayArea();
    const glm::vec3 at = transform().Position();
    // The area holds left, bottom and right in x, y and z. With left -3, bottom -5 and right 3, a
    // body at (3.2, 0) is outside, while one at (0, 20) is not.
    return at.x < area.x || at.x > area.z || at.y < area.y;
}

void Hostage::SetDamage() {
    // Every limb that meets a hazard lands here; the hostage is lost once.
    if (!lossSounded) PlaySound(world(), sounds::kHostageLost);
    lossSounded = true;
    if (engine::ParticleSystem* effect = particleSystem.Get()) {
        // It outlives the hostage, but not the level.
        const Level* level = GetComponentInParent<Level>();
        // The effect must leave the hostage's hierarchy before the root is removed, or it would be
        // destroyed along with it. Without a level it moves to the top of the scene.
        effect->transform().SetParent(level ? &level->transform() : nullptr, true);
        // Further hits do not restart an effect that is still playing.
        if (!effect->IsPlaying()) effect->Play();
    }
    for (engine::MeshRenderer* renderer : BodyRenderers()) {
        const engine::Ref<engine::MeshRenderer> target = renderer;
        // The fade lasts 0.5 s but the root is due for removal after 0.1 s, so the tween is linked
        // to the renderer's object and its lambdas check the reference.
        engine::Tweens::Fade(
            world(), [target] { return target ? target->GetMaterial().GetColor() : engine::Color::Clear(); },
            [target](const engine::Color& c) {
                if (target) target->GetMaterial().SetColor(c);
            },
            0.0f, kFadeDuration)
            .SetLink(renderer->gameObject());
    }
    Destroy();
    // Raised here as well as in Lose because limb hits bypass Lose and would otherwise go
    // unreported.
    OnHostageDamaged.Invoke();
}

void Hostage::Destroy() {
    // The whole root goes, not just the main body; with hostageParent unset nothing is removed.
    if (engine::GameObject* root = hostageParent.Get()) world().Destroy(*root, kRemoveDelay);
}

engine::Routine Hostage::ReportHostageIsSave() {
    co_await engine::Wait{kReportSavedDelay};
    const GameManager* manager = GameManager::Instance();
    // Checked after the wait, since the game may have left the Game state during those 3 s.
    if (manager && manager->CurrentGameState() == GameState::Game) OnHostageIsSaved.Invoke(this);
}

}  // namespace game
