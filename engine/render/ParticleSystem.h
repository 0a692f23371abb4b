#pragma once

#include <span>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {

// Where new particles start and which way they fly. Cone and Hemisphere open along the object's +y (up),
// Circle lies in the object's xy plane (facing the camera), Box spreads over boxSize and flies up.
enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle, Box };
// Billboard: a soft round spot facing the camera. Square: a flat square facing the camera, turning by
// its rotation. Confetti: a small paper strip tumbling in 3D about its own axis.
enum class ParticleRenderMode { Billboard, Square, Confetti };
// Local: particles move with the object. World: once emitted they stay where the world puts them.
enum class ParticleSpace { Local, World };
// What happens to the object once a played effect has finished and its last particle is gone.
enum class ParticleStopAction { None, Disable, Destroy };
std::span<const std::pair<const char*, ParticleShape>> EnumNames(ParticleShape);
std::span<const std::pair<const char*, ParticleRenderMode>> EnumNames(ParticleRenderMode);
std::span<const std::pair<const char*, ParticleSpace>> EnumNames(ParticleSpace);
std::span<const std::pair<const char*, ParticleStopAction>> EnumNames(ParticleStopAction);

// `count` particles at once, `time` seconds into each cycle of the effect.
struct ParticleBurst {
    static constexpr const char* kTypeName = "ParticleBurst";
    float time = 0.0f;
    int count = 10;
    static void DeclareFields(FieldList<ParticleBurst>& f);
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec3 axis{0.0f, 0.0f, 1.0f};  // confetti tumble axis
    Color color;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;  // degrees
    float angularVelocity = 0.0f;
    bool secondary = false;  // born from a death burst; does not burst again
};

// Short-lived effects made of camera-facing spots or tumbling strips: hits, explosions, fireworks,
// confetti. Simulated on the CPU in scaled game time once per frame (FramePhase::Animation), also when
// nothing is drawn, so IsPlaying and the stop action behave the same headless.
//
// Ranges are [min, max] pairs drawn uniformly per particle. Gravity is a multiple of 9.81 units/s² down the
// world's -y; drag takes that share of the speed away per second. A particle with a death burst (fireworks)
// breaks into deathBurst secondary particles of its colour when it dies.
class ParticleSystem : public Component {
    ENGINE_TYPE(ParticleSystem, Component)

public:
    float duration = 1.0f;
    bool looping = false;
    // Plays when the object becomes active (a hidden effect container switched on plays at once).
    bool playOnAwake = true;
    float startDelay = 0.0f;
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{0.2f, 0.2f};
    glm::vec2 startRotation{0.0f, 0.0f};
    glm::vec2 angularVelocity{0.0f, 0.0f};
    Color startColor = Color::White();
    // When not empty, each particle takes one of these instead of startColor.
    std::vector<Color> palette;
    // Size at the end of life as a multiple of the start size.
    float endSize = 1.0f;
    bool fadeOut = true;
    float gravity = 0.0f;
    float drag = 0.0f;
    float emissionRate = 0.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.1f;
    // Half-angle of the cone in degrees.
    float angle = 25.0f;
    glm::vec3 boxSize{1.0f, 1.0f, 1.0f};
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    bool additive = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    int deathBurst = 0;
    glm::vec2 deathSpeed{3.0f, 3.0f};
    glm::vec2 deathLifetime{0.8f, 0.8f};
    glm::vec2 deathSize{0.1f, 0.1f};

    static void DeclareFields(FieldList<ParticleSystem>& f);

    // Starts emitting from the beginning of the effect, unless it is playing already.
    void Play();
    // Stops emitting; the particles in flight live out their lives.
    void Stop();
    // Removes every particle at once.
    void Clear();
    // Emits `count` particles now, whether or not the effect plays.
    void Emit(int count);
    // From Play until Stop, or for a non-looping effect until it has emitted its duration and every
    // particle is gone.
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still in flight.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle (negative during the start delay).
    float PlaybackTime() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    // One step of dt seconds; the render system calls it once per frame.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn(const glm::vec3& position, const glm::vec3& direction, float speed, float lifetime, float size,
               const Color& color, bool secondary);
    void SpawnFromShape();
    void EmitOverCycle(float from, float to);
    void Finish();

    std::vector<Particle> particles_;
    std::vector<Particle> born_;  // death-burst particles, added after the update loop
    Random random_;
    float time_ = 0.0f;
    float emissionCarry_ = 0.0f;
    bool playing_ = false;
    bool finishing_ = false;  // played since the last stop action, so finishing triggers it
};

}  // namespace engine
