/*
 * Finds which triggers are touched during a step and answers ray queries against them. Add and
 * Remove keep the triggers in a box tree; Detect refits it, gathers candidate pairs by box, sorts
 * them and puts each through TouchDuringMotion. The pairs that pass are compared with touching_,
 * the result of the previous Detect, to tell new ones from continuing ones. The GJK solvers and
 * most work lists are members reused from call to call, so Detect and TouchDuringMotion must not
 * run concurrently on one tracker.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <LinearMath/btTransformUtil.h>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Shapes closer than this count as touching.
constexpr btScalar kTouchDistance = btScalar(1e-4);
// Conservative advancement creeps towards a grazing contact; beyond this many steps the shapes are taken
// to pass each other.
constexpr int kMaxAdvancements = 96;
// How much larger than its swept box a trigger's leaf in the tree may be before it is refitted.
constexpr btScalar kLeafMargin = btScalar(0.05);

// Triggers whose layer is in `layers` (all bits: every trigger).
struct LeafCollector : btDbvt::ICollide {
    std::vector<Collider*>* out = nullptr;
    uint32_t layers = ~0u;
    void Process(const btDbvtNode* leaf) override {
        auto* c = static_cast<Collider*>(leaf->data);
        if (LayerMask::Bit(LayerOf(*c)) & layers) out->push_back(c);
    }
    static int LayerOf(const Collider& c);
};

struct StaticCollector : btBroadphaseAabbCallback {
    std::vector<Collider*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The user pointer is taken for a Collider only under kStaticTag; other objects in the
        // same broadphase are passed over.
        if (object && object->getUserIndex() == kStaticTag) out->push_back(static_cast<Collider*>(object->getUserPointer()));
        return true;
    }
};
}  // namespace

int LeafCollector::LayerOf(const Collider& c) { return TriggerTracker::LayerOf(c); }

TriggerTracker::TriggerTracker(const PhysicsSettings& settings, btBroadphaseInterface& statics)
    : settings_(settings), statics_(statics) {}

int TriggerTracker::LayerOf(const Collider& c) { return c.layer_; }

TriggerTracker::~TriggerTracker() { tree_.clear(); }

// Box around the whole motion from start_ to end_, which is why both poses must be set before Add
// or Detect. A collider that did not move gets its plain box.
btDbvtVolume TriggerTracker::SweptVolume(const Collider& c) const {
    btVector3 lo, hi;
    c.shape_->getAabb(c.end_, lo, hi);
    if (c.start_.getOrigin() == c.end_.getOrigin() && c.start_.getBasis() == c.end_.getBasis()) {
        return btDbvtVolume::FromMM(lo, hi);
    }
    btVector3 lo0, hi0;
    c.shape_->getAabb(c.start_, lo0, hi0);
    lo.setMin(lo0);
    hi.setMax(hi0);
    // The dot product is the cosine of half the turn, so turns under about half a degree rely on
    // the two end boxes. The absolute value is needed because q and -q are the same rotation.
    // Larger turns need the sphere: a thin rod 10 long that turns by 180 degrees has the same flat
    // box at both ends, yet reaches 5 sideways halfway through.
    if (std::abs(c.start_.getRotation().dot(c.end_.getRotation())) < btScalar(0.99999f)) {
        // A turning shape stays within its bounding sphere about its moving centre.
        btVector3 centre;
        btScalar radius;
        c.shape_->getBoundingSphere(centre, radius);
        const btVector3 r(radius, radius, radius);
        lo.setMin(c.start_.getOrigin() - r);
        lo.setMin(c.end_.getOrigin() - r);
        hi.setMax(c.start_.getOrigin() + r);
        hi.setMax(c.end_.getOrigin() + r);
    }
    return btDbvtVolume::FromMM(lo, hi);
}

// Gives the trigger a slot in leaves_ that stays valid while others come and go. Freed slots are
// used first: after slot 1 of 0, 1 and 2 is removed, the next trigger gets 1. Adding a trigger
// twice does nothing.
void TriggerTracker::Add(Collider& trigger) {
    if (trigger.triggerSlot_ >= 0) return;
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(leaves_.size());
        leaves_.push_back(nullptr);
    }
    trigger.triggerSlot_ = slot;
    leaves_[static_cast<size_t>(slot)] = tree_.insert(SweptVolume(trigger), &trigger);
}

// Takes the trigger out of the tree only; its pairs in touching_ stay until Forget or the next
// Detect. The slot of -1 makes a second call harmless.
void TriggerTracker::Remove(Collider& trigger) {
    if (trigger.triggerSlot_ < 0) return;
    const auto slot = static_cast<size_t>(trigger.triggerSlot_);
    tree_.remove(leaves_[slot]);
    leaves_[slot] = nullptr;
    freeSlots_.push_back(trigger.triggerSlot_);
    trigger.triggerSlot_ = -1;
}

// Scans all remembered pairs, since the serial can stand on either side.
void TriggerTracker::Forget(const Collider& collider) {
    const uint64_t s = collider.serial_;
    std::erase_if(touching_, [s](const auto& p) { return p.first == s || p.second == s; });
}

float TriggerTracker::Distance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                               const btTransform& tb) {
    btGjkPairDetector gjk(&a, &b, &simplex_, &depth_);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // Overlapping shapes give a negative distance. When GJK finds no result, 0 is returned, which
    // TouchDuringMotion counts as touching.
    return result.m_hasResult ? result.m_distance : 0.0f;
}

bool TriggerTracker::TouchDuringMotion(const btConvexShape& a, const btTransform& a0, const btTransform& a1,
                                       const btConvexShape& b, const btTransform& b0, const btTransform& b1) {
    // The end pose goes first: it settles lasting overlaps with one query, and lets the loop below
    // stop at t = 1 without testing it again.
    if (Distance(a, a1, b, b1) <= kTouchDistance) return true;
    btVector3 va, wa, vb, wb;
    // With a time step of 1, the velocities are the movement over the whole step and t runs from 0
    // to 1.
    btTransformUtil::calculateVelocity(a0, a1, 1, va, wa);
    btTransformUtil::calculateVelocity(b0, b1, 1, vb, wb);
    btVector3 centre;
    btScalar ra, rb;
    a.getBoundingSphere(centre, ra);
    // The shape turns about its origin, so its farthest point may lie at the sphere's radius plus
    // the offset of the sphere's centre.
    ra += centre.length();
    b.getBoundingSphere(centre, rb);
    rb += centre.length();
    // No point of either shape moves faster than this relative to the other.
    const btScalar bound = (va - vb).length() + wa.length() * ra + wb.length() * rb;
    // Without relative motion the gap stays as it is, and the end pose has already been tested.
    if (bound <= SIMD_EPSILON) return false;
    btScalar t = 0;
    for (int i = 0; i < kMaxAdvancements; ++i) {
        btTransform ta, tb;
        btTransformUtil::integrateTransform(a0, va, wa, t, ta);
        btTransformUtil::integrateTransform(b0, vb, wb, t, tb);
        const btScalar d = Distance(a, ta, b, tb);
        if (d <= kTouchDistance) return true;
        // The gap cannot close sooner than d / bound, so this much can be skipped without missing
        // a contact: a gap of 2 with a bound of 8 advances t by 0.25.
        t += d / bound;
        if (t >= 1) return false;
    }
    return false;
}

void TriggerTracker::Consider(Collider& a, Collider& b) {
    // Colliders of one body do not trigger each other. Two without a body both have a null
    // attached_ and are not dropped by this test.
    if (&a == &b || (a.attached_ && a.attached_ == b.attached_)) return;
    if (!settings_.LayersCollide(a.layer_, b.layer_)) return;
    // The lower serial comes first, so serials 7 and 3 give (3, 7) whichever side found the pair,
    // and duplicates can be recognised.
    candidates_.emplace_back(a.serial_ < b.serial_ ? &a : &b, a.serial_ < b.serial_ ? &b : &a);
}

// Works in three passes: refit the triggers and note the layers in use, query boxes for
// candidates, then test the candidates exactly. New pairs are appended to `entered`, which is not
// cleared here.
void TriggerTracker::Detect(const std::vector<Collider*>& colliders,
                            std::vector<std::pair<Collider*, Collider*>>& entered) {
    candidates_.clear();
    // Layers that have triggers, and layers that have static solids: most colliders can skip a query.
    // In the same pass, the triggers' leaves move to their swept boxes.
    uint32_t triggerLayers = 0, staticLayers = 0;
    volumes_.resize(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        if (c->triggerSlot_ < 0) {
            if (c->static_) staticLayers |= LayerMask::Bit(c->layer_);
            continue;
        }
        triggerLayers |= LayerMask::Bit(c->layer_);
        volumes_[i] = SweptVolume(*c);
        // Leaves are kept a little larger than needed, so most steps leave the tree alone.
        btDbvtVolume fitted = volumes_[i];
        // update() enlarges the box it is handed when it refits a leaf, so it gets a copy and
        // volumes_[i] stays tight for the query below.
        tree_.update(leaves_[static_cast<size_t>(c->triggerSlot_)], fitted, kLeafMargin);
    }
    std::vector<Collider*>& found = found_;
    LeafCollector leaves;
    leaves.out = &found;
    StaticCollector statics;
    statics.out = &found;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        // Only colliders on simulated bodies start a query. A resting trigger is still found, from
        // the side of the body that moves into it.
        const bool moving = c->attached_ && c->attached_->Simulated();
        if (!moving) continue;
        const uint32_t touches = settings_.CollisionMask(c->layer_).bits;
        // Layer masks rule out whole queries: a collider that touches layers 0110 skips the tree
        // when triggers exist only on layer 0001.
        const bool queryTriggers = (touches & triggerLayers) != 0;
        const bool queryStatics = c->triggerSlot_ >= 0 && (touches & staticLayers) != 0;
        if (!queryTriggers && !queryStatics) continue;
        // The first pass filled in boxes for triggers only; others get theirs here, once a query
        // needs it.
        if (c->triggerSlot_ < 0) volumes_[i] = SweptVolume(*c);
        const btDbvtVolume& volume = volumes_[i];
        if (queryTriggers) {
            found.clear();
            leaves.layers = touches;
            tree_.collideTV(tree_.m_root, volume, leaves);
            for (Collider* t : found) Consider(*t, *c);
        }
        if (queryStatics) {
            found.clear();
            // This query looks at boxes alone, so Consider has to sort out the layers.
            statics_.aabbTest(volume.Mins(), volume.Maxs(), statics);
            for (Collider* s : found) Consider(*c, *s);
        }
    }
    // Ordering by serial and not by address keeps the events' order repeatable, and puts
    // duplicates side by side for std::unique. Two moving triggers, for instance, find each other
    // twice.
    std::sort(candidates_.begin(), candidates_.end(), [](const auto& x, const auto& y) {
        return x.first->serial_ != y.first->serial_ ? x.first->serial_ < y.first->serial_
                                                    : x.second->serial_ < y.second->serial_;
    });
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    now_.clear();
    for (const auto& [a, b] : candidates_) {
        Rigidbody* ra = a->attached_;
        Rigidbody* rb = b->attached_;
        if (ra && ra == rb) continue;
        if (!settings_.LayersCollide(a->layer_, b->layer_)) continue;
        // Bodies joined without collision between them do not report each other either.
        if (ra && rb && ra->body_ && rb->body_ && !ra->body_->checkCollideWith(rb->body_.get())) continue;
        if (!TouchDuringMotion(*a->shape_, a->start_, a->end_, *b->shape_, b->start_, b->end_)) continue;
        const std::pair<uint64_t, uint64_t> key(a->serial_, b->serial_);
        now_.insert(key);
        // touching_ still holds the previous step here. A pair that touches in steps 1, 2 and 4 is
        // reported in 1 and 4, because missing step 3 drops it from the set.
        if (!touching_.count(key)) entered.emplace_back(a, b);
    }
    touching_.swap(now_);
}

// `fraction` is input as well as output: only hits nearer than the value passed in count. Starting
// from 0.6, a hit at 0.7 is ignored and one at 0.4 is taken. Without a hit, `fraction` and
// `normal` stay unchanged and the result is null.
Collider* TriggerTracker::RayTest(const btVector3& from, const btVector3& to, uint32_t layers, float& fraction,
                                  btVector3& normal) {
    std::vector<Collider*> found;
    LeafCollector leaves;
    leaves.out = &found;
    leaves.layers = layers;
    // Leaves are larger than their shapes, so this yields mere candidates; each is then tested on
    // its exact shape.
    btDbvt::rayTest(tree_.m_root, from, to, leaves);
    Collider* best = nullptr;
    const btTransform rayFrom(btQuaternion::getIdentity(), from);
    const btTransform rayTo(btQuaternion::getIdentity(), to);
    for (Collider* c : found) {
        // Triggers are not in Bullet's world, so a temporary object carries the shape and its end
        // pose for the test.
        btCollisionObject probe;
        probe.setCollisionShape(c->shape_.get());
        probe.setWorldTransform(c->end_);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, &probe, c->shape_.get(), c->end_, result);
        if (result.hasHit() && result.m_closestHitFraction < fraction) {
            fraction = result.m_closestHitFraction;
            normal = result.m_hitNormalWorld;
            best = c;
        }
    }
    return best;
}

}  // namespace engine
