/*
 * Play starts a routine that emits a burst, waits and repeats while playing is set, and Update
 * turns the rays meanwhile. Each spark is a copy of the template driven by three tweens of equal
 * length, the fade also destroying it at the end. The sparks list holds references to the copies
 * so that OnDisable can remove those still in flight.
 */
#include "game/ui/SparkleEffect.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENGINE_DEFINE_TYPE(SparkleEffect)

void SparkleEffect::DeclareFields(engine::FieldList<SparkleEffect>& f) {
    f("spark", &SparkleEffect::spark)("rays", &SparkleEffect::rays)("burst", &SparkleEffect::burst)(
        "interval", &SparkleEffect::interval)("distance", &SparkleEffect::distance)(
        "lifetime", &SparkleEffect::lifetime)("raysSpeed", &SparkleEffect::raysSpeed)(
        "palette", &SparkleEffect::palette);
}

void SparkleEffect::Awake() {
    // Hides the template itself; only its copies are meant to be seen.
    if (engine::Image* image = spark.Get()) image->gameObject().SetActive(false);
}

void SparkleEffect::Play() {
    if (!gameObject().ActiveSelf()) gameObject().SetActive(true);
    if (engine::GameObject* ray = rays.Get()) ray->SetActive(true);
    // A repeated Play must not start a second Emit, which would double the bursts.
    if (playing) return;
    playing = true;
    StartRoutine(Emit());
}

void SparkleEffect::Stop() {
    playing = false;
    // Ends Emit in the middle of its wait. Sparks already out are moved by tweens, not routines,
    // so they finish their flight.
    StopAllRoutines();
    if (engine::GameObject* ray = rays.Get()) ray->SetActive(false);
}

void SparkleEffect::OnDisable() {
    // Cleared so that the next Play starts a new Emit instead of returning early.
    playing = false;
    for (const auto& copy : sparks) {
        // Sparks that already finished leave an empty reference in the list and are skipped.
        if (engine::GameObject* live = copy.Get()) world().Destroy(*live);
    }
    sparks.clear();
}

void SparkleEffect::Update() {
    engine::GameObject* ray = rays.Get();
    if (!playing || !ray) return;
    const float dt = world().GetTime().DeltaTime();
    ray->transform().SetLocalEulerAngles(ray->transform().LocalEulerAngles() + glm::vec3(0.0f, 0.0f, raysSpeed * dt));
}

engine::Routine SparkleEffect::Emit() {
    while (playing) {
        // With the default fields the longest life is 0.99 s against an interval of 0.45 s, so
        // steady play can have three bursts, 24 sparks, in flight.
        for (int i = 0; i < burst; ++i) Spark();
        co_await engine::Wait{interval};
    }
}

void SparkleEffect::Spark() {
    const engine::Image* original = spark.Get();
    if (!original) return;
    engine::GameObject& copy = world().Instantiate(original->gameObject(), &transform());
    // The template is kept inactive, so its copy is switched on here.
    copy.SetActive(true);
    auto* rect = copy.GetComponent<engine::RectTransform>();
    auto* image = copy.GetComponent<engine::Image>();
    if (!rect || !image) {
        world().Destroy(copy);
        return;
    }
    // Any direction, with reach and life varied to break up the ring: by default 165 to 300 units
    // and 0.63 to 0.99 s.
    const float angle = random.Range(0.0f, glm::two_pi<float>());
    const float reach = distance * random.Range(0.55f, 1.0f);
    const float life = lifetime * random.Range(0.7f, 1.1f);
    if (!palette.empty()) {
        const engine::Color tint = palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
        image->SetColor(tint);
    }
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    copy.transform().SetLocalScale(glm::vec3(random.Range(0.6f, 1.2f)));
    copy.transform().SetLocalEulerAngles({0.0f, 0.0f, random.Range(0.0f, 90.0f)});
    engine::Tweens::AnchorPos(*rect, reach * glm::vec2(std::cos(angle), std::sin(angle)), life);
    engine::Tweens::Scale(copy.transform(), glm::vec3(0.2f), life);
    // Drops the references of finished sparks before adding one, so the list does not grow for as
    // long as the effect plays.
    std::erase_if(sparks, [](const engine::Ref<engine::GameObject>& old) { return !old; });
    sparks.emplace_back(&copy);
    // The callback holds a reference, not a pointer: OnDisable may have destroyed the spark before
    // its fade completes, and Get then gives null.
    engine::Ref<engine::GameObject> done = &copy;
    engine::Tweens::Fade(*image, 0.0f, life).OnComplete([done] {
        if (engine::GameObject* spent = done.Get()) engine::Destroy(*spent);
    });
}

}  // namespace game
