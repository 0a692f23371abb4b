/*
 * Builds a rope of jointed rigid links between two objects and turns its current shape into a tube
 * mesh. Regenerate removes the old links, lines up new ones from start to end, ties each to the
 * body before it and the last also to the end body, then has AttachChain gather the joints for the
 * direct solve. The links list is the shared state: its order is the rope's order from the start
 * object, which the chain and the mesh both rely on. Entries may have become null since, so
 * readers test each one.
 */
#include "engine/rope/RopePhysics.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/JointChain.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_TYPE(RopePhysics)

std::span<const std::pair<const char*, RopeKind>> EnumNames(RopeKind) {
    static constexpr std::pair<const char*, RopeKind> kNames[] = {{"Procedural", RopeKind::Procedural},
                                                                  {"LinkedObjects", RopeKind::LinkedObjects}};
    return kNames;
}

std::span<const std::pair<const char*, RopeAxis>> EnumNames(RopeAxis) {
    static constexpr std::pair<const char*, RopeAxis> kNames[] = {
        {"X", RopeAxis::X}, {"Y", RopeAxis::Y}, {"Z", RopeAxis::Z}};
    return kNames;
}

void RopePhysics::DeclareFields(FieldList<RopePhysics>& f) {
    f("kind", &RopePhysics::kind)("linkTemplate", &RopePhysics::linkTemplate)("linkAxis", &RopePhysics::linkAxis)(
        "linkTwist", &RopePhysics::linkTwist)("linkOffset", &RopePhysics::linkOffset)(
        "linksPerUnit", &RopePhysics::linksPerUnit)("diameter", &RopePhysics::diameter)(
        "linkMass", &RopePhysics::linkMass)("breakForce", &RopePhysics::breakForce)(
        "breakTorque", &RopePhysics::breakTorque)("solverIterations", &RopePhysics::solverIterations)(
        "directSolve", &RopePhysics::directSolve)("jointSpring", &RopePhysics::jointSpring)(
        "jointDamper", &RopePhysics::jointDamper)("jointMaxForce", &RopePhysics::jointMaxForce)(
        "angularXLimit", &RopePhysics::angularXLimit)("angularYLimit", &RopePhysics::angularYLimit)(
        "angularZLimit", &RopePhysics::angularZLimit)("startObject", &RopePhysics::startObject)(
        "endObject", &RopePhysics::endObject)("length", &RopePhysics::length)("links", &RopePhysics::links);
}

namespace {
// A body for the rope to hang from: the object's own or its nearest ancestor's, else a new kinematic one.
Rigidbody& BodyFor(GameObject& go) {
    if (Rigidbody* body = go.GetComponentInParent<Rigidbody>()) return *body;
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    return body;
}

// A second axis for the joints and a side direction for the mesh. For the unit axes AxisVector
// returns, X gives Y, while Y and Z give X.
glm::vec3 Perpendicular(const glm::vec3& axis) { return std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0); }
}  // namespace

RopePhysics::RopePhysics() = default;
RopePhysics::~RopePhysics() = default;

// Rounds length times density to the nearest whole number, halves to the even one, and never below
// one link: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 1.
int RopePhysics::LinkCountFor(float ropeLength, float perUnit) {
    const double x = static_cast<double>(ropeLength) * static_cast<double>(perUnit);
    // Written as a negation so that NaN also ends up as one link instead of reaching the integer
    // cast.
    if (!(x > 0)) return 1;
    const double whole = std::floor(x);
    const double fraction = x - whole;
    auto n = static_cast<long long>(whole);
    // Lengths written in decimals are rarely exact in binary: a product within a hair of a half is a half.
    if (std::abs(fraction - 0.5) < 1e-4) n += n % 2;
    else if (fraction > 0.5) n += 1;
    return static_cast<int>(std::max(n, 1ll));
}

glm::vec3 RopePhysics::AxisVector() const {
    switch (linkAxis) {
        case RopeAxis::X: return {1, 0, 0};
        case RopeAxis::Z: return {0, 0, 1};
        default: return {0, 1, 0};
    }
}

void RopePhysics::ClearLinks() {
    for (const Ref<GameObject>& link : links) {
        GameObject* go = link.Get();
        if (!go) continue;
        if (world().CanDestroyImmediately(*go)) {
            world().DestroyImmediate(*go);
            continue;
        }
        // A rebuild during a frame may run under a hook of the very link it replaces: the old link leaves
        // the simulation and the rope at once, so the new links take its place and name, and is deleted
        // at the end of the frame.
        go->SetActive(false);
        go->transform().SetParent(nullptr);
        world().Destroy(*go);
    }
    links.clear();
}

// The old links go before the checks, so a rebuild that fails leaves the rope without links.
void RopePhysics::Regenerate() {
    ClearLinks();
    GameObject* start = startObject.Get();
    GameObject* end = endObject.Get();
    if (!start || !end) {
        Log::Error("rope \"{}\": the start and end objects must be set before it is generated", gameObject().Name());
        return;
    }
    const glm::vec3 p0 = start->transform().Position();
    const glm::vec3 p1 = end->transform().Position();
    const float distance = glm::length(p1 - p0);
    // The distance is a divisor below, for the direction of the rope.
    if (distance < 1e-5f) {
        Log::Error("rope \"{}\": the start and end objects are at the same place", gameObject().Name());
        return;
    }
    // A set length decides only the number of links; the spacing always comes from the real
    // distance, so the links exactly fill the gap. Length 5 at 2 links per unit over a distance of
    // 4 gives 10 links of 0.4 each.
    const int count = LinkCountFor(length > 0 ? length : distance, linksPerUnit);
    const float spacing = distance / static_cast<float>(count);
    const glm::vec3 dir = (p1 - p0) / distance;
    const glm::vec3 axis = AxisVector();
    // Turns the link's own axis to point back towards the start object, so the positive end of
    // each link is its top, the end that joins the previous link.
    const glm::quat base = glm::rotation(axis, -dir);
    const GameObject* prototype = kind == RopeKind::LinkedObjects ? linkTemplate.Get() : nullptr;
    if (kind == RopeKind::LinkedObjects && !prototype) {
        Log::Error("rope \"{}\": a rope of linked objects needs a link template; building plain links", gameObject().Name());
    }

    // The cap only lowers the count: a rope set to fewer iterations keeps its own number.
    const int iterations = directSolve ? std::min(solverIterations, kDirectSolveIterations) : solverIterations;
    World::ConstructionScope scope(world());
    Rigidbody& startBody = BodyFor(*start);
    Rigidbody& endBody = BodyFor(*end);
    Rigidbody* previous = &startBody;
    for (int i = 0; i < count; ++i) {
        // Centres lie half a step in from the ends: at spacing 0.4 they are 0.2, 0.6, 1.0 from the
        // start, which puts the first link's top on the start object and the last one's bottom on
        // the end object.
        const glm::vec3 centre = p0 + dir * (spacing * (static_cast<float>(i) + 0.5f));
        // The twist adds up along the rope: 90 degrees turns successive links by 0, 90, 180 and so
        // on about the rope's direction.
        const glm::quat rotation = glm::angleAxis(glm::radians(linkTwist * static_cast<float>(i)), -dir) * base;
        GameObject& link = prototype ? world().Instantiate(*prototype, &transform())
                                     : world().CreateGameObject("", &transform());
        link.SetName(fmt::format("Link {}", i));
        link.SetLayer(gameObject().Layer());
        // The offset shifts the object along its own axis. The collider centre below is shifted
        // back by the same amount, and the anchors are computed from the unshifted centre, so the
        // offset does not move the rope's physical shape.
        link.transform().SetPositionAndRotation(centre + rotation * axis * (linkOffset * spacing), rotation);

        // A link made from the template may bring its own body and box; these are reused and their
        // settings overwritten.
        Rigidbody* body = link.GetComponent<Rigidbody>();
        if (!body) body = &link.AddComponent<Rigidbody>();
        body->SetMass(linkMass);
        body->SetDrag(0);
        body->SetAngularDrag(0);
        BoxCollider* box = link.GetComponent<BoxCollider>();
        if (!box) box = &link.AddComponent<BoxCollider>();
        // Collider sizes are local, so the world sizes are divided by the link's scale. The floor
        // keeps a zero scale from dividing by zero.
        const glm::vec3 scale = glm::max(glm::abs(link.transform().LossyScale()), glm::vec3(1e-6f));
        // Spacing along the link's axis and diameter across it: axis Y, spacing 0.4 and diameter
        // 0.1 give (0.1, 0.4, 0.1).
        const glm::vec3 size = axis * spacing + (glm::vec3(1.0f) - axis) * diameter;
        box->SetSize(size / scale);
        box->SetCenter(-axis * (linkOffset * spacing) / scale);

        auto& joint = link.AddComponent<ConfigurableJoint>();
        joint.SetConnectedBody(previous);
        // The top end of this link, which is also the bottom end of the one before. Linear motion
        // is locked at this point, while the limited angles let the rope bend there.
        joint.SetAnchor(link.transform().InverseTransformPoint(centre - dir * (spacing * 0.5f)));
        joint.SetAxes(axis, Perpendicular(axis));
        joint.SetMotion(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked);
        joint.SetAngularMotion(ConfigurableJointMotion::Limited, ConfigurableJointMotion::Limited,
                               ConfigurableJointMotion::Limited);
        joint.SetAngularXLimits(-angularXLimit, angularXLimit);
        joint.SetAngularYLimit(angularYLimit);
        joint.SetAngularZLimit(angularZLimit);
        joint.SetAngularDrive({jointSpring, jointDamper, jointMaxForce});
        joint.SetBreakForce(breakForce);
        joint.SetBreakTorque(breakTorque);
        joint.SetSolverIterations(iterations);
        // Only the last link carries a second joint, which holds its bottom end to the end body.
        if (i == count - 1) {
            auto& fixed = link.AddComponent<FixedJoint>();
            fixed.SetConnectedBody(&endBody);
            fixed.SetAnchor(link.transform().InverseTransformPoint(centre + dir * (spacing * 0.5f)));
            fixed.SetBreakForce(breakForce);
            fixed.SetBreakTorque(breakTorque);
            // The hold on the end body is outside the chain's direct solve, so it needs more of Bullet's
            // iterations than the links: with two a hanging figure sags a sixth of a unit.
            fixed.SetSolverIterations(directSolve ? std::min(solverIterations, kEndHoldIterations) : solverIterations);
        }
        links.emplace_back(&link);
        previous = body;
    }
    // Must follow the loop, since it reads the finished links list.
    AttachChain();
}

// Drops the chain when the rope is inactive, a template or not solved directly; otherwise gives it
// the current joints in rope order, with the end hold last. Links that are gone are skipped.
void RopePhysics::AttachChain() {
    if (!directSolve || !IsActiveAndEnabled() || gameObject().IsTemplate()) {
        chain_.reset();
        return;
    }
    if (!chain_) chain_ = std::make_unique<JointChain>(world().Service<PhysicsWorld>());
    std::vector<Ref<Joint>> joints;
    for (size_t i = 0; i < links.size(); ++i) {
        GameObject* link = links[i].Get();
        if (!link) continue;
        if (auto* joint = link->GetComponent<ConfigurableJoint>()) joints.emplace_back(joint);
        if (i + 1 == links.size()) {
            if (auto* fixed = link->GetComponent<FixedJoint>()) joints.emplace_back(fixed);
        }
    }
    chain_->SetJoints(std::move(joints));
}

// Links can already be present when the rope is enabled, and OnDisable has dropped any earlier
// chain, so the joints are gathered afresh.
void RopePhysics::OnEnable() { AttachChain(); }

void RopePhysics::OnDisable() { chain_.reset(); }

// Measures the first link that still has a box, taking the box size along the link's axis and
// transforming it out of local space. The answer is 0 when no link has one.
float RopePhysics::LinkLength() const {
    for (const Ref<GameObject>& ref : links) {
        const GameObject* link = ref.Get();
        const BoxCollider* box = link ? link->GetComponent<BoxCollider>() : nullptr;
        if (box) return glm::length(link->transform().TransformVector(AxisVector() * glm::dot(box->Size(), AxisVector())));
    }
    return 0;
}

// The largest distance between the two anchor points of any active joint, so 0 means that none has
// been pulled apart. It walks all components because the last link has two joints.
float RopePhysics::WorstJointGap() const {
    float worst = 0;
    for (const Ref<GameObject>& ref : links) {
        const GameObject* link = ref.Get();
        if (!link) continue;
        for (const auto& component : link->Components()) {
            if (const auto* joint = dynamic_cast<const Joint*>(component.get()); joint && joint->IsActive()) {
                worst = std::max(worst, glm::length(joint->WorldAnchor() - joint->WorldConnectedAnchor()));
            }
        }
    }
    return worst;
}

TubeMesh RopePhysics::BuildTubeMesh(int sides) const {
    TubeMesh mesh;
    BuildTubeMesh(mesh, sides);
    return mesh;
}

// Collects rings for a run of joined links and emits a tube whenever the run ends, so a torn rope
// gives separate pieces. A run of n links has n + 1 rings, because neighbours share one.
void RopePhysics::BuildTubeMesh(TubeMesh& out, int sides) const {
    out.Clear();
    if (kind != RopeKind::Procedural) return;
    const glm::vec3 axis = AxisVector();
    const glm::vec3 across = Perpendicular(axis);
    const Transform& self = transform();
    // InverseTransformPoint and InverseTransformDirection of this transform, inverted once for all links.
    const glm::mat4 toSelf = self.WorldToLocalMatrix();
    const glm::quat toSelfRotation = glm::inverse(self.Rotation());
    struct Piece {
        glm::vec3 top, bottom, tangent, side;
    };
    std::vector<TubeRing> rings;
    rings.reserve(links.size() + 1);
    const GameObject* previousLink = nullptr;
    Piece previous{};
    auto flush = [&] {
        // There are no rings yet when the first link arrives, or after a missing link has already
        // ended the run.
        if (rings.size() >= 2) out.AppendTube(rings, diameter * 0.5f, sides);
        rings.clear();
    };
    for (const Ref<GameObject>& ref : links) {
        const GameObject* link = ref.Get();
        const BoxCollider* box = link ? link->GetComponent<BoxCollider>() : nullptr;
        if (!box) {
            flush();
            // Makes the next link start a new run instead of bridging the hole.
            previousLink = nullptr;
            continue;
        }
        const Transform& t = link->transform();
        // Measured from the box and its centre rather than from the object's position, so
        // linkOffset does not shift the tube.
        const glm::vec3 half = axis * (0.5f * glm::dot(box->Size(), axis));
        Piece piece;
        piece.top = glm::vec3(toSelf * glm::vec4(t.TransformPoint(box->Center() + half), 1.0f));
        piece.bottom = glm::vec3(toSelf * glm::vec4(t.TransformPoint(box->Center() - half), 1.0f));
        piece.tangent = piece.bottom - piece.top;
        piece.side = toSelfRotation * t.TransformDirection(across);
        // Joined to the link before it while its joint (to that link's body) is there.
        const auto* joint = link->GetComponent<ConfigurableJoint>();
        const Rigidbody* connected = joint ? joint->ConnectedBody() : nullptr;
        // The first link is tied to the start body, but previousLink is still null, so it opens a
        // run.
        const bool joined = previousLink && connected && &connected->gameObject() == previousLink;
        if (!joined) {
            flush();
            rings.push_back({piece.top, piece.tangent, piece.side});
        } else {
            // Replaces the previous link's bottom ring with one shared by both links, midway
            // between the two ends: ends at height 1.00 and 1.02 meet at 1.01. Summing the
            // tangents and sides turns the ring between the two directions, which closes the bend.
            rings.back() = {(previous.bottom + piece.top) * 0.5f, previous.tangent + piece.tangent,
                            previous.side + piece.side};
        }
        rings.push_back({piece.bottom, piece.tangent, piece.side});
        previous = piece;
        previousLink = link;
    }
    // The last run has no break after it to emit it.
    flush();
}

}  // namespace engine
