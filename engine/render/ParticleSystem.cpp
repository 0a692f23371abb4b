/*
 * Emits, moves and retires particles. A Simulate step first advances the emission clock and spawns
 * what falls into that stretch of the cycle, then ages and moves the particles, and last adds
 * those born from deaths. Play seeds the random source and arms the stop action; Stop ends
 * emission only, so particles in flight live on and the action runs once the last is gone.
 * Disabling the component drops everything at once, without the action.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(ParticleSystem)

namespace {

constexpr float kGravity = 9.81f;

// The two ends may come in either order: (5, 2) draws from the same range as (2, 5).
float InRange(Random& random, glm::vec2 range) {
    return random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

glm::vec3 RandomDirection(Random& random) {
    // An even height and an even angle give directions spread evenly over the sphere, because
    // bands of equal height have equal area. The max below keeps rounding from putting a negative
    // number under the root.
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// A direction within `halfAngleDegrees` of +y, spread evenly over the cap of the sphere.
glm::vec3 RandomInCone(Random& random, float halfAngleDegrees) {
    // An angle of 0 gives 1, straight up only; 90 gives 0, the upper half; 180 gives -1, the whole
    // sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(halfAngleDegrees, 0.0f, 180.0f)));
    const float y = random.Range(cosMax, 1.0f);
    const float a = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(a), y, r * std::sin(a)};
}

}  // namespace

std::span<const std::pair<const char*, ParticleShape>> EnumNames(ParticleShape) {
    static constexpr std::array<std::pair<const char*, ParticleShape>, 6> kNames{{
        {"Point", ParticleShape::Point},
        {"Sphere", ParticleShape::Sphere},
        {"Hemisphere", ParticleShape::Hemisphere},
        {"Cone", ParticleShape::Cone},
        {"Circle", ParticleShape::Circle},
        {"Box", ParticleShape::Box},
    }};
    return kNames;
}

std::span<const std::pair<const char*, ParticleRenderMode>> EnumNames(ParticleRenderMode) {
    static constexpr std::array<std::pair<const char*, ParticleRenderMode>, 3> kNames{{
        {"Billboard", ParticleRenderMode::Billboard},
        {"Square", ParticleRenderMode::Square},
        {"Confetti", ParticleRenderMode::Confetti},
    }};
    return kNames;
}

std::span<const std::pair<const char*, ParticleSpace>> EnumNames(ParticleSpace) {
    static constexpr std::array<std::pair<const char*, ParticleSpace>, 2> kNames{{
        {"Local", ParticleSpace::Local},
        {"World", ParticleSpace::World},
    }};
    return kNames;
}

std::span<const std::pair<const char*, ParticleStopAction>> EnumNames(ParticleStopAction) {
    static constexpr std::array<std::pair<const char*, ParticleStopAction>, 3> kNames{{
        {"None", ParticleStopAction::None},
        {"Disable", ParticleStopAction::Disable},
        {"Destroy", ParticleStopAction::Destroy},
    }};
    return kNames;
}

void ParticleBurst::DeclareFields(FieldList<ParticleBurst>& f) {
    f("time", &ParticleBurst::time)("count", &ParticleBurst::count);
}

void ParticleSystem::DeclareFields(FieldList<ParticleSystem>& f) {
    f("duration", &ParticleSystem::duration)("looping", &ParticleSystem::looping)(
        "playOnAwake", &ParticleSystem::playOnAwake)("startDelay", &ParticleSystem::startDelay)(
        "startLifetime", &ParticleSystem::startLifetime)("startSpeed", &ParticleSystem::startSpeed)(
        "startSize", &ParticleSystem::startSize)("startRotation", &ParticleSystem::startRotation)(
        "angularVelocity", &ParticleSystem::angularVelocity)("startColor", &ParticleSystem::startColor)(
        "palette", &ParticleSystem::palette)("endSize", &ParticleSystem::endSize)(
        "fadeOut", &ParticleSystem::fadeOut)("gravity", &ParticleSystem::gravity)(
        "drag", &ParticleSystem::drag)("emissionRate", &ParticleSystem::emissionRate)(
        "bursts", &ParticleSystem::bursts)("shape", &ParticleSystem::shape)(
        "radius", &ParticleSystem::radius)("angle", &ParticleSystem::angle)(
        "boxSize", &ParticleSystem::boxSize)("maxParticles", &ParticleSystem::maxParticles)(
        "simulationSpace", &ParticleSystem::simulationSpace)("renderMode", &ParticleSystem::renderMode)(
        "additive", &ParticleSystem::additive)("stopAction", &ParticleSystem::stopAction)(
        "deathBurst", &ParticleSystem::deathBurst)("deathSpeed", &ParticleSystem::deathSpeed)(
        "deathLifetime", &ParticleSystem::deathLifetime)("deathSize", &ParticleSystem::deathSize);
}

void ParticleSystem::Play() {
    // Calling it while playing changes nothing; a restart needs Stop first. Particles still alive
    // are kept either way.
    if (playing_) return;
    // Seeded from the object and the frame, not from the world's source: effects never shift the game's
    // own random draws, and a seeded headless run still repeats.
    random_.Seed((static_cast<uint64_t>(Id().index) << 32) ^ world().GetTime().FrameCount() ^
                 0x9e3779b97f4a7c15ull);
    playing_ = true;
    // Arms Finish for one run per Play; it stays set after Stop, so that the remaining particles
    // can still lead to the stop action.
    finishing_ = true;
    // The delay is a negative clock: with startDelay 0.5 it starts at -0.5, and nothing is emitted
    // until it passes 0.
    time_ = -std::max(startDelay, 0.0f);
    emissionCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Works without Play, but does not arm the stop action by itself. A count of zero or less spawns
// nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnFromShape();
}

void ParticleSystem::Spawn(const glm::vec3& position, const glm::vec3& direction, float speed, float lifetime,
                           float size, const Color& color, bool secondary) {
    // Particles waiting in born_ count towards the limit, as they join the others at the end of
    // the step.
    if (static_cast<int>(particles_.size() + born_.size()) >= maxParticles || lifetime <= 0) return;
    Particle p;
    p.position = position;
    p.velocity = direction * speed;
    p.lifetime = lifetime;
    p.size = size;
    p.color = color;
    p.rotation = InRange(random_, startRotation);
    p.angularVelocity = InRange(random_, angularVelocity);
    p.axis = RandomDirection(random_);
    // Secondary particles wait in born_ because Simulate makes them during its walk over
    // particles_, where a new entry would be aged and moved in the same step.
    p.secondary = secondary;
    (secondary ? born_ : particles_).push_back(p);
}

void ParticleSystem::SpawnFromShape() {
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    switch (shape) {
        case ParticleShape::Point:
            direction = RandomDirection(random_);
            break;
        case ParticleShape::Sphere:
            direction = RandomDirection(random_);
            // The cube root spreads points evenly through the ball, whose volume grows with the
            // cube of the radius; a plain factor would crowd the centre. A draw of 0.5 lands at
            // about 0.79 of the radius.
            position = direction * radius * std::cbrt(random_.Value());
            break;
        case ParticleShape::Hemisphere:
            direction = RandomInCone(random_, 90.0f);
            position = direction * radius * std::cbrt(random_.Value());
            break;
        case ParticleShape::Cone: {
            direction = RandomInCone(random_, angle);
            const float a = random_.Range(0.0f, glm::two_pi<float>());
            // The square root does the same for a disc: a draw of 0.25 lands at half the radius,
            // which encloses a quarter of the area. The place on the base and the direction are
            // drawn independently.
            const float r = radius * std::sqrt(random_.Value());
            position = {r * std::cos(a), 0.0f, r * std::sin(a)};
            break;
        }
        case ParticleShape::Circle: {
            const float a = random_.Range(0.0f, glm::two_pi<float>());
            // This circle stands in the xy plane, while the cone's base lies in xz; particles
            // leave it straight outwards.
            direction = {std::cos(a), std::sin(a), 0.0f};
            position = direction * radius * std::sqrt(random_.Value());
            break;
        }
        case ParticleShape::Box:
            // Only the position is random here; the direction stays +y.
            position = {random_.Range(-0.5f, 0.5f) * boxSize.x, random_.Range(-0.5f, 0.5f) * boxSize.y,
                        random_.Range(-0.5f, 0.5f) * boxSize.z};
            break;
    }
    // World particles are placed once, at birth, so the object can move on without dragging them
    // along.
    if (simulationSpace == ParticleSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
    const Color color =
        palette.empty() ? startColor
                        : palette[static_cast<size_t>(random_.Range(0, static_cast<int>(palette.size())))];
    Spawn(position, direction, InRange(random_, startSpeed), InRange(random_, startLifetime),
          InRange(random_, startSize), color, false);
}

void ParticleSystem::EmitOverCycle(float from, float to) {
    for (const ParticleBurst& burst : bursts) {
        // The start counts and the end does not, so a burst on the border of two steps fires once.
        // A burst timed at the end of the cycle or later does not fire.
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    }
    emissionCarry_ += std::max(emissionRate, 0.0f) * (to - from);
    // The fraction is carried over so that low rates still emit: 10 per second at steps of 0.016
    // adds 0.16 each time, reaches 1.12 on the seventh step, emits one and keeps 0.12.
    const int count = static_cast<int>(emissionCarry_);
    emissionCarry_ -= static_cast<float>(count);
    Emit(count);
}

void ParticleSystem::Simulate(float dt) {
    if (playing_) {
        // The floor keeps the loop below finite: a cycle of 0 would never bring the clock down.
        const float cycle = std::max(duration, 1e-3f);
        float from = time_;
        time_ += dt;
        if (time_ > 0) {
            from = std::max(from, 0.0f);
            if (looping) {
                // A long step can cross several cycles. With a duration of 1, a clock at 0.9 and a
                // step of 1.3, it emits over 0.9 to 1, 0 to 1 and 0 to 0.2.
                while (time_ >= cycle) {
                    EmitOverCycle(from, cycle);
                    time_ -= cycle;
                    from = 0.0f;
                }
                EmitOverCycle(from, time_);
            } else {
                // After the cycle has ended, from is no longer before the end of the stretch, so
                // no burst matches and nothing more is emitted while the last particles fly.
                EmitOverCycle(from, std::min(time_, cycle));
            }
        }
    }

    const glm::vec3 down(0.0f, -kGravity * gravity, 0.0f);
    // Local particles need gravity turned into the object's space, so that it still pulls down in
    // the world when the object is rotated.
    const glm::vec3 g =
        simulationSpace == ParticleSpace::World ? down : transform().InverseTransformDirection(down);
    // Clamped so that strong drag stops a particle instead of reversing it: drag 5 at a step of
    // 0.1 keeps half the speed, drag 20 keeps none.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Copied first, because the last particle is about to take over this slot. Filling the
            // gap this way is cheap but does not keep the order.
            const Particle dying = p;
            particles_[i] = particles_.back();
            particles_.pop_back();
            // Secondary particles do not burst again, or each death would start an endless chain.
            if (deathBurst > 0 && !dying.secondary) {
                for (int k = 0; k < deathBurst; ++k) {
                    Spawn(dying.position, RandomDirection(random_), InRange(random_, deathSpeed),
                          InRange(random_, deathLifetime), InRange(random_, deathSize), dying.color, true);
                }
            }
            // The index stays, as the slot now holds a particle that has not been stepped yet.
            continue;
        }
        // The speed is updated before the position, so this step's gravity and drag already count
        // in the move.
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    particles_.insert(particles_.end(), born_.begin(), born_.end());
    born_.clear();

    // A one-shot effect ends when its time is up and its last particle is gone, and the next line
    // then finishes it in the same step. A looping one plays until Stop.
    if (playing_ && !looping && time_ >= duration && particles_.empty()) playing_ = false;
    if (!playing_ && finishing_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before the action, so that it runs once for each Play.
    finishing_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(gameObject());
            break;
    }
}

void ParticleSystem::OnEnable() {
    world().Service<RenderSystem>().Add(*this);
    // Applies each time the component is enabled, not just the first; OnDisable has stopped it by
    // then, so Play starts afresh.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* system = world().FindService<RenderSystem>()) system->Remove(*this);
    Stop();
    Clear();
    // Without this, an effect enabled again without Play would have no particles left and would
    // run its stop action on the next step.
    finishing_ = false;
}

}  // namespace engine
