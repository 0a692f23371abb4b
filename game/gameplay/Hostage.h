#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/base/CustomHostageSetup.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class Rope;

// One hanging figure of a level, on its main body: a ragdoll of rigid bodies (the main body and its body
// parts below it, joined by joints) that hangs on one or more ropes. It falls freely once its last rope is
// cut, is saved by a HostageDetector and lost when it touches a destroyer. The tally listens to its two
// events.
class Hostage : public engine::Component {
    ENGINE_TYPE(Hostage, engine::Component)

public:
    static constexpr float kRemoveDelay = 0.1f;
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kReportSavedDelay = 3.0f;
    // A freed hostage that is not saved is lost: once its main body has rested (slower than kRestSpeed
    // units a second) for kRestSeconds, has been outside the level's play area for kOutsideSeconds, or
    // kFreeSeconds after its last rope went, whichever comes first. Otherwise a throw that flings it onto
    // the bare floor or out of the picture would leave a level that never ends.
    static constexpr float kRestSpeed = 0.3f;
    static constexpr float kRestSeconds = 1.0f;
    static constexpr float kOutsideSeconds = 0.5f;
    static constexpr float kFreeSeconds = 6.0f;

    // The hostage's root, removed when it leaves play.
    engine::Ref<engine::GameObject> hostageParent;
    // The main body's renderer: tinted with the skin's colour and faded out when the hostage is hit.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // The renderers of the other body parts, which take the same colour and fade with it (the figure is
    // built of several shapes rather than one skinned mesh).
    std::vector<engine::Ref<engine::MeshRenderer>> bodyPartRenderers;
    // Played when the hostage is hit; detached first so that it outlives the hostage.
    engine::Ref<engine::ParticleSystem> particleSystem;
    // One per HostageType.
    std::vector<CustomHostageSetup> customHostageSetups;

    // The hostage has been hit by a destroyer.
    engine::Event<> OnHostageDamaged;
    // The hostage reports itself saved.
    engine::Event<Hostage*> OnHostageIsSaved;

    // A rope that carries this hostage has been set up.
    void AddRope(Rope* rope);
    // A rope that carries this hostage has been cut for the first time; the last one lets the whole body
    // fall and tumble freely (no rigid body keeps a frozen axis).
    void RemoveRope(Rope* rope);
    // Plays the hit effect, fades the body out, removes the root 0.1 s later and raises OnHostageDamaged.
    void SetDamage();
    // Removes hostageParent 0.1 s from now.
    void Destroy();
    // The first destroyer that touches the hostage flashes (HitFlash), so the player sees what took it.
    void ShowWhatHit(engine::GameObject& struck);
    // After 3 s, while the game is in Game, raises OnHostageIsSaved. Nothing in the game starts it; a level
    // or an animation may: hostage.StartRoutine(hostage.ReportHostageIsSave()).
    engine::Routine ReportHostageIsSave();

    // The skin chosen before the first frame, or nullptr before that (or when the list lacks the skin).
    const CustomHostageSetup* CurrentSetup() const { return customHostageSetup; }
    // The intact ropes holding the hostage; empty before the first AddRope.
    std::vector<Rope*> UsedRopes() const;
    bool Damaged() const { return damaged; }
    // Its last rope is cut.
    bool Freed() const { return freedAt.has_value(); }
    // Lost without a destroyer: it came to rest outside every safe zone or left the play area.
    bool Stranded() const { return stranded; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void DeclareFields(engine::FieldList<Hostage>& f);

private:
    void Dress();
    std::vector<engine::MeshRenderer*> BodyRenderers() const;
    // The main body's way out of play, for a destroyer's touch and for a stranded fall alike.
    void Lose();
    bool OutsidePlayArea() const;

    const CustomHostageSetup* customHostageSetup = nullptr;
    std::optional<std::vector<engine::Ref<Rope>>> usedRopes;
    bool damaged = false;
    bool lossSounded = false;
    bool hitShown = false;
    std::optional<double> freedAt;
    float restingFor = 0.0f;
    float outsideFor = 0.0f;
    bool stranded = false;
};

}  // namespace game
