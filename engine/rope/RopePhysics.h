#pragma once

#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rope/TubeMesh.h"

namespace engine {

class JointChain;
class Rigidbody;

// Procedural: plain link objects under a round tube that the renderer draws from TubeMesh data.
// LinkedObjects: each link is a copy of `linkTemplate` (a chain's links, drawn as they are).
enum class RopeKind { Procedural, LinkedObjects };
enum class RopeAxis { X, Y, Z };

std::span<const std::pair<const char*, RopeKind>> EnumNames(RopeKind);
std::span<const std::pair<const char*, RopeAxis>> EnumNames(RopeAxis);

// The rope-physics facility: a chain of rigid-body links between a start object and an end object.
// Regenerate() lays the links out straight from the start to the end, as the direct children of this
// component's object, ordered from the start ("Link 0", "Link 1", ...). Each link carries a Rigidbody
// (`linkMass`), a BoxCollider (`diameter` across, one link long) and a ConfigurableJoint holding it to the
// link before it (the first to the start object's body) with all linear motion locked, the angular limits
// and drive below and the break limits; the last link also carries a FixedJoint to the end object's body.
// The start and end bodies are the Rigidbody on the object or its nearest ancestor; a start or end object
// with none gets a kinematic Rigidbody, so the rope follows it when it moves.
// Destroying a link's ConfigurableJoint separates the chain at that link.
// With `directSolve` (the default) the link joints form a JointChain that the physics solves exactly every
// step, and Bullet's iterative solver only adds limits and drives: the link joints then get at most
// kDirectSolveIterations of its iterations, whatever `solverIterations` asks. Without it each joint gets
// `solverIterations` and relies on Bullet alone, which needs them, and substeps, under load (100
// iterations at one step per tick still open gaps of 0.02 between 0.1-unit links).
class RopePhysics : public Component {
    ENGINE_TYPE(RopePhysics, Component)

public:
    static constexpr int kDirectSolveIterations = 2;
    // The fixed hold of the end body, which the chain solve does not cover.
    static constexpr int kEndHoldIterations = 8;

    RopePhysics();
    ~RopePhysics() override;

    // Link count for a rope of `length` at `linksPerUnit`: the product rounded to the nearest whole number,
    // halves to even, at least 1.
    static int LinkCountFor(float length, float linksPerUnit);

    // Replaces any links there are with new ones; logs an error and leaves none when the start or end
    // object is missing or the two coincide. The old links are deleted at once in a loader or between
    // frames; during a frame they leave the rope and the simulation at once and are deleted at its end.
    void Regenerate();
    const std::vector<Ref<GameObject>>& Links() const { return links; }
    int LinkCount() const { return static_cast<int>(links.size()); }
    // The length of one link (spacing of the joints) of the current links.
    float LinkLength() const;
    // The largest distance between the two sides of any joint of the rope right now: 0 for a rope that
    // holds exactly.
    float WorstJointGap() const;

    // The tube over the links of a procedural rope, in this object's local space, with one piece per run of
    // joined links (a cut rope gives two pieces, each capped). Empty for LinkedObjects.
    void BuildTubeMesh(TubeMesh& out, int sides = 8) const;
    TubeMesh BuildTubeMesh(int sides = 8) const;

    void OnEnable() override;
    void OnDisable() override;

    RopeKind kind = RopeKind::Procedural;
    Ref<GameObject> linkTemplate;
    RopeAxis linkAxis = RopeAxis::Y;  // the link's axis along the rope, pointing towards the start
    float linkTwist = 0;              // degrees added about the rope from one link to the next
    float linkOffset = 0;             // the link object's origin along its axis, in link lengths
    float linksPerUnit = 10;
    float diameter = 0.1f;
    float linkMass = 0.5f;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    int solverIterations = 100;
    bool directSolve = true;
    float jointSpring = 0;
    float jointDamper = 0;
    float jointMaxForce = std::numeric_limits<float>::infinity();
    float angularXLimit = 45;  // degrees, twist about the rope
    float angularYLimit = 45;  // degrees, bending
    float angularZLimit = 45;
    Ref<GameObject> startObject;
    Ref<GameObject> endObject;
    float length = 0;  // 0: the distance between start and end when regenerated
    std::vector<Ref<GameObject>> links;
    static void DeclareFields(FieldList<RopePhysics>& f);

private:
    glm::vec3 AxisVector() const;
    void ClearLinks();
    void AttachChain();

    std::unique_ptr<JointChain> chain_;
};

}  // namespace engine
