#include "engine/physics/JointChain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/StepRunner.h"

namespace engine {

namespace {
constexpr int kMaxRows = 6;
// Most substeps need three; a long rope in a fast swing may need twenty, taken with more care.
constexpr int kPlainProjections = 6;
constexpr int kMaxProjections = 32;
// A chain the plain steps leave farther apart than this is strained (gaps near the tolerance are rounding:
// a hostage's limbs end at 0.0000101 as often as not), and stays so for this many substeps.
constexpr double kStrainedGap = 1e-3;
constexpr int kStrainedSubsteps = 50;
// Halvings of a position step that makes the gaps worse before the step is given up.
constexpr int kMaxStepCuts = 4;
constexpr int kMaxLimitPasses = 3;
constexpr double kProjectionTurnWeight = 0.1;
// Anchors closer than this (and frames turned less than this many radians apart) hold exactly enough.
constexpr double kPositionTolerance = 1e-5;
using Block = double[kMaxRows][kMaxRows];
using Rows3 = double[kMaxRows][3];

// The inverse mass matrix of one body as the solver sees it: frozen axes have none.
struct InverseMass {
    double linear[3] = {0, 0, 0};
    double angular[3][3] = {};
    bool any = false;
};

InverseMass InverseMassOf(const btRigidBody& body) {
    InverseMass w;
    const double m = static_cast<double>(body.getInvMass());
    if (m <= 0) return w;
    const btVector3& lf = body.getLinearFactor();
    const btVector3& af = body.getAngularFactor();
    const btMatrix3x3& inertia = body.getInvInertiaTensorWorld();
    for (int i = 0; i < 3; ++i) {
        w.linear[i] = m * static_cast<double>(lf[i]);
        for (int j = 0; j < 3; ++j) w.angular[i][j] = static_cast<double>(af[i] * inertia[i][j] * af[j]);
    }
    w.any = true;
    return w;
}

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Calls f with n (3 ... kMaxRows) as a constant, so that the small dense loops of the solve unroll: the
// same operations in the same order as with a variable count.
template <class F>
decltype(auto) WithCount(int n, F&& f) {
    switch (n) {
        case 3: return f(std::integral_constant<int, 3>{});
        case 4: return f(std::integral_constant<int, 4>{});
        case 5: return f(std::integral_constant<int, 5>{});
        default: return f(std::integral_constant<int, 6>{});
    }
}

template <int n>
bool Cholesky(Block& a) {
    for (int j = 0; j < n; ++j) {
        double d = a[j][j];
        for (int k = 0; k < j; ++k) d -= a[j][k] * a[j][k];
        if (!(d > 1e-12)) return false;
        d = std::sqrt(d);
        a[j][j] = d;
        for (int i = j + 1; i < n; ++i) {
            double s = a[i][j];
            for (int k = 0; k < j; ++k) s -= a[i][k] * a[j][k];
            a[i][j] = s / d;
        }
    }
    return true;
}

// x = L^-1 x and x = L^-T x for a lower-triangular L.
template <int n>
void ForwardSolve(const Block& l, double* x) {
    for (int i = 0; i < n; ++i) {
        double s = x[i];
        for (int k = 0; k < i; ++k) s -= l[i][k] * x[k];
        x[i] = s / l[i][i];
    }
}

template <int n>
void BackwardSolve(const Block& l, double* x) {
    for (int i = n - 1; i >= 0; --i) {
        double s = x[i];
        for (int k = i + 1; k < n; ++k) s -= l[k][i] * x[k];
        x[i] = s / l[i][i];
    }
}

}  // namespace

// What one solve changes on one body.
struct JointChain::BodyDelta {
    btRigidBody* body;
    double linear[3];
    double angular[3];
    btTransform start;  // the pose a position step starts from
};

// One joint of the chain in the current substep. Its rows are the anchor of body A minus that of body B
// (three), then for a fixed joint the turn of A's frame relative to B's (three more), or in the velocity
// solve of a limited joint one row per angular limit that the joint would cross in this substep. Per side
// s the Jacobian is [sign I, -sign [arm]x] on the anchor rows and [0, sign axis] on the turn rows, so only
// the angular parts are stored, with their products by the side's inverse inertia.
struct JointChain::Row {
    Joint* joint = nullptr;
    btGeneric6DofSpring2Constraint* constraint = nullptr;
    int rows = 3;
    btRigidBody* body[2] = {nullptr, nullptr};
    int bodyIndex[2] = {-1, -1};
    double sign[2] = {1, -1};
    InverseMass mass[2];
    Rows3 angular[2] = {};
    Rows3 weighted[2] = {};
    // Side of this row and of the previous row that share a body, or -1 when the two are not coupled.
    int sharedSide = -1;
    int previousSide = -1;
    // What the later passes of a velocity solve start from: the joint's index, its rows before any limit,
    // the coupling as found (the factorisation may drop it) and the constraint's axes and angles, which
    // depend on positions only.
    size_t index = 0;
    int baseRows = 3;
    int foundSharedSide = -1;
    int foundPreviousSide = -1;
    btVector3 limitAxis[3];
    double limitAngle[3] = {};
    bool degenerate = false;
    // The coupling (rows of this joint by rows of the previous one) times the inverse transposed factor of
    // the previous row.
    Block reduced = {};
    Block factor = {};  // Cholesky factor of the diagonal, less what elimination took off
    double rhs[kMaxRows] = {};
    double target[kMaxRows] = {};  // wanted row velocities (zero but for limits being reached)
    // Per limit row: the bit of its axis, and +1 (-1) when it may only push the angle up (down), 0 when
    // it holds the angle both ways.
    uint8_t limitBit[kMaxRows] = {};
    int8_t limitSide[kMaxRows] = {};
    double z[kMaxRows] = {};
    double x[kMaxRows] = {};
};

// A joint's two frames in world space and the turn between them (fixed joints only), as PositionError
// found them: the position step that follows starts from the same poses.
struct JointChain::Frames {
    btTransform frame[2];
    btQuaternion turn;
};

struct JointChain::Scratch {
    std::vector<Row> rows;
    std::vector<BodyDelta> deltas;
    std::vector<Frames> frames;
};

JointChain::Scratch& JointChain::SharedScratch() {
    thread_local Scratch scratch;
    return scratch;
}

JointChain::JointChain(PhysicsWorld& physics)
    : physics_(&physics),
      rows_(SharedScratch().rows),
      deltas_(SharedScratch().deltas),
      frames_(SharedScratch().frames) {
    physics_->sync_->AddChain(*this);
}

JointChain::~JointChain() {
    Mark(false);
    if (physics_) physics_->sync_->RemoveChain(*this);
}

void JointChain::SetJoints(std::vector<Ref<Joint>> joints) {
    Mark(false);
    joints_ = std::move(joints);
    resolved_ = false;
    Mark(true);
}

void JointChain::Resolve() {
    const uint64_t now = ObjectTable::Unregistrations();
    if (resolved_ && resolvedAt_ == now) return;
    live_.resize(joints_.size());
    for (size_t i = 0; i < joints_.size(); ++i) live_[i] = joints_[i].Get();
    resolvedAt_ = now;
    resolved_ = true;
}

void JointChain::Mark(bool inChain) {
    for (const Ref<Joint>& ref : joints_) {
        Joint* joint = ref.Get();
        if (!joint || joint->inChain_ == inChain) continue;
        joint->inChain_ = inChain;
        joint->MarkSettingsDirty();
    }
}

bool JointChain::Prepare(bool positions) {
    count_ = 0;
    deltas_.clear();
    bool coupled = false;
    limits_.resize(joints_.size(), 0);
    for (size_t index = 0; index < live_.size(); ++index) {
        Joint* joint = live_[index];
        if (!joint || !joint->constraint_ || !joint->constraint_->isEnabled() || !joint->LinearLocked()) {
            coupled = false;
            continue;
        }
        btGeneric6DofSpring2Constraint& c = *joint->constraint_;
        // Rows are scratch shared with every other chain; every field read later is set here.
        if (count_ == rows_.size()) rows_.emplace_back();
        Row& r = rows_[count_];
        r.joint = joint;
        r.constraint = &c;
        r.index = index;
        r.rows = r.baseRows = joint->AngularLocked() ? 6 : 3;
        r.body[0] = &c.getRigidBodyA();
        r.body[1] = &c.getRigidBodyB();
        r.sharedSide = r.previousSide = -1;
        // A position step starts from the poses the last PositionError measured, and from its frames.
        btTransform velocityFrame[2];
        if (!positions) {
            velocityFrame[0] = r.body[0]->getCenterOfMassTransform() * c.getFrameOffsetA();
            velocityFrame[1] = r.body[1]->getCenterOfMassTransform() * c.getFrameOffsetB();
        }
        const btTransform* frame = positions ? frames_[index].frame : velocityFrame;
        for (int s = 0; s < 2; ++s) {
            r.mass[s] = InverseMassOf(*r.body[s]);
            if (positions) {
                // Projected by inertia alone, light links under a heavy load would take up small gaps with
                // large turns, which a linear step cannot get right: turning is made dearer.
                for (auto& row : r.mass[s].angular) {
                    for (double& e : row) e *= kProjectionTurnWeight;
                }
            }
            const btVector3 arm = frame[s].getOrigin() - r.body[s]->getCenterOfMassPosition();
            const double sign = r.sign[s];
            const double x = static_cast<double>(arm.x()), y = static_cast<double>(arm.y()),
                         z = static_cast<double>(arm.z());
            const double cross[3][3] = {{0, -z, y}, {z, 0, -x}, {-y, x, 0}};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    r.angular[s][i][j] = -sign * cross[i][j];
                    if (r.rows == 6) r.angular[s][3 + i][j] = i == j ? sign : 0;
                }
            }
        }
        for (int i = 0; i < kMaxRows; ++i) r.target[i] = 0;
        if (!positions && r.rows == 3) {
            c.calculateTransforms();
            for (int i = 0; i < 3; ++i) {
                r.limitAxis[i] = c.getAxis(i);
                r.limitAngle[i] = static_cast<double>(c.getAngle(i));
            }
            added_ |= AddLimitRows(r, limits_[index], 0);
        }
        Weigh(r, 0);
        if (!r.mass[0].any && !r.mass[1].any) {
            coupled = false;
            continue;
        }
        // The right-hand side: minus the joint's velocity error, or minus its position error.
        if (!positions) {
            VelocityRhs(r);
        } else {
            for (int i = 0; i < r.rows; ++i) r.rhs[i] = 0;
            const btVector3 gap = frame[0].getOrigin() - frame[1].getOrigin();
            for (int i = 0; i < 3; ++i) r.rhs[i] = -static_cast<double>(gap[i]);
            if (r.rows == 6) {
                const btQuaternion& q = frames_[index].turn;
                for (int i = 0; i < 3; ++i) r.rhs[3 + i] = -2.0 * static_cast<double>(q[i]);
            }
        }
        const Row* p = coupled ? &rows_[count_ - 1] : nullptr;
        for (int s = 0; s < 2; ++s) {
            r.bodyIndex[s] = -1;
            if (!r.mass[s].any) continue;
            for (int t = 0; p && t < 2; ++t) {
                if (r.body[s] == p->body[t]) {
                    r.sharedSide = s;
                    r.previousSide = t;
                    r.bodyIndex[s] = p->bodyIndex[t];
                }
            }
            if (r.bodyIndex[s] < 0) {
                r.bodyIndex[s] = static_cast<int>(deltas_.size());
                deltas_.push_back({r.body[s], {0, 0, 0}, {0, 0, 0}, btTransform::getIdentity()});
            }
        }
        r.foundSharedSide = r.sharedSide;
        r.foundPreviousSide = r.previousSide;
        ++count_;
        coupled = true;
    }
    return count_ > 0;
}

void JointChain::Weigh(Row& r, int from) {
    for (int s = 0; s < 2; ++s) {
        for (int i = from; i < r.rows; ++i) {
            for (int a = 0; a < 3; ++a) {
                r.weighted[s][i][a] = r.angular[s][i][0] * r.mass[s].angular[0][a] +
                                      r.angular[s][i][1] * r.mass[s].angular[1][a] +
                                      r.angular[s][i][2] * r.mass[s].angular[2][a];
            }
        }
    }
}

void JointChain::VelocityRhs(Row& r) {
    for (int i = 0; i < r.rows; ++i) r.rhs[i] = 0;
    for (int s = 0; s < 2; ++s) {
        const btVector3& v = r.body[s]->getLinearVelocity();
        const btVector3& w = r.body[s]->getAngularVelocity();
        const double om[3] = {static_cast<double>(w.x()), static_cast<double>(w.y()), static_cast<double>(w.z())};
        for (int i = 0; i < r.rows; ++i) {
            const double linear = i < 3 ? r.sign[s] * static_cast<double>(v[i]) : 0.0;
            r.rhs[i] -= linear + Dot3(r.angular[s][i], om);
        }
    }
    for (int i = 0; i < r.rows; ++i) r.rhs[i] += r.target[i];
}

bool JointChain::Refresh() {
    // A velocity solve moves no body, so the rows found by Prepare stand but for the limits, which the
    // changed velocities may bring on, and the right-hand sides. Joints without a moving side were left out
    // of the rows; their velocities did not change, so they bring on no limit either.
    for (size_t k = 0; k < count_; ++k) {
        Row& r = rows_[k];
        for (int i = r.baseRows; i < r.rows && strained_ > 0; ++i) {
            if (r.limitSide[i] * r.x[i] >= 0) continue;
            limits_[r.index] = static_cast<uint8_t>(limits_[r.index] & ~r.limitBit[i]);
            released_[r.index] = static_cast<uint8_t>(released_[r.index] | r.limitBit[i]);
            added_ = true;
        }
        r.rows = r.baseRows;
        r.sharedSide = r.foundSharedSide;
        r.previousSide = r.foundPreviousSide;
        for (double& t : r.target) t = 0;
        if (r.baseRows == 3) added_ |= AddLimitRows(r, limits_[r.index], released_[r.index]);
    }
    if (!added_) return false;
    for (size_t k = 0; k < count_; ++k) {
        Row& r = rows_[k];
        Weigh(r, r.baseRows);
        VelocityRhs(r);
    }
    return true;
}

bool JointChain::AddLimitRows(Row& r, uint8_t& held, uint8_t released) const {
    // The iterative solver stops a limit only approximately; overruling its result here would let a taut
    // chain swing through its limits and gain energy from their correction. A limit the joint is about to
    // cross in this substep becomes a row that turns the joint exactly up to it. A limit only pushes: one
    // whose row pulled in the last pass is released for the rest of the substep.
    btGeneric6DofSpring2Constraint& c = *r.constraint;
    const double h = physics_ ? static_cast<double>(physics_->step_->SubstepTime()) : 0.02;
    bool added = false;
    // Bullet's angles are of B's frame in A's and grow as A turns about the axis relative to B.
    const btVector3 relative = r.body[0]->getAngularVelocity() - r.body[1]->getAngularVelocity();
    for (int i = 0; i < 3 && r.rows < kMaxRows; ++i) {
        const btRotationalLimitMotor2& limit = *c.getRotationalLimitMotor(i);
        if (limit.m_loLimit > limit.m_hiLimit) continue;
        const btVector3& axis = r.limitAxis[i];
        const double angle = r.limitAngle[i];
        const double rate = static_cast<double>(relative.dot(axis));
        const double lo = static_cast<double>(limit.m_loLimit), hi = static_cast<double>(limit.m_hiLimit);
        const auto bit = static_cast<uint8_t>(1u << i);
        if (released & bit) continue;
        const bool nearerLow = angle - lo < hi - angle;
        double wanted;
        bool low;
        if ((held & bit) ? nearerLow : rate < 0 && angle + rate * h < lo) {
            wanted = std::min(0.0, (lo - angle) / h);
            low = true;
        } else if ((held & bit) || (rate > 0 && angle + rate * h > hi)) {
            wanted = std::max(0.0, (hi - angle) / h);
            low = false;
        } else if (lo == hi) {
            wanted = 0;
            low = true;
        } else {
            continue;
        }
        if (lo == hi) wanted = 0;
        // Near the middle angle's right angle two Euler axes line up; two rows along one axis would make
        // the system singular.
        bool parallel = false;
        for (int k = 3; k < r.rows; ++k) {
            const double d = r.angular[0][k][0] * static_cast<double>(axis.x()) +
                             r.angular[0][k][1] * static_cast<double>(axis.y()) +
                             r.angular[0][k][2] * static_cast<double>(axis.z());
            parallel = parallel || std::abs(d) > 0.95;
        }
        if (parallel) continue;
        const int row = r.rows++;
        for (int s = 0; s < 2; ++s) {
            for (int a = 0; a < 3; ++a) r.angular[s][row][a] = r.sign[s] * static_cast<double>(axis[a]);
        }
        if (!(held & bit)) added = true;
        held = static_cast<uint8_t>(held | bit);
        r.limitBit[row] = bit;
        r.limitSide[row] = static_cast<int8_t>(lo == hi ? 0 : low ? 1 : -1);
        // The row measures (wA - wB) . axis: the angle's rate.
        r.target[row] = wanted;
    }
    return added;
}

void JointChain::Solve(bool positions) {
    Factor();
    Substitute();
    Apply(positions);
}

void JointChain::Factor() {
    const size_t n = count_;
    // Block Cholesky factorisation of the block-tridiagonal system J W J^T.
    for (size_t k = 0; k < n; ++k) {
        Row& r = rows_[k];
        WithCount(r.rows, [&](auto rows) { FactorRow<rows()>(r, k > 0 && r.sharedSide >= 0 ? &rows_[k - 1] : nullptr); });
    }
}

template <int m>
void JointChain::FactorRow(Row& r, const Row* previous) {
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j <= i; ++j) {
            double v = 0;
            for (int s = 0; s < 2; ++s) {
                if (!r.mass[s].any) continue;
                v += Dot3(r.weighted[s][i], r.angular[s][j]);
                if (i == j && i < 3) v += r.mass[s].linear[i];
            }
            r.factor[i][j] = v;
        }
    }
    if (previous) {
        WithCount(previous->rows, [&](auto rows) {
            constexpr int pm = rows();
            const Row& p = *previous;
            const int s = r.sharedSide, t = r.previousSide;
            const double signs = r.sign[s] * p.sign[t];
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < pm; ++j) {
                    double v = Dot3(r.weighted[s][i], p.angular[t][j]);
                    if (i == j && i < 3) v += signs * r.mass[s].linear[i];
                    r.reduced[i][j] = v;
                }
                ForwardSolve<pm>(p.factor, r.reduced[i]);
            }
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j <= i; ++j) {
                    double v = 0;
                    for (int q = 0; q < pm; ++q) v += r.reduced[i][q] * r.reduced[j][q];
                    r.factor[i][j] -= v;
                }
            }
        });
    }
    r.degenerate = !Cholesky<m>(r.factor);
    if (r.degenerate) {
        // A joint that neither side can move along some row: left to the iterative solver.
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j) r.factor[i][j] = i == j ? 1.0 : 0.0;
        }
        r.sharedSide = -1;
    }
}

void JointChain::Substitute() {
    const size_t n = count_;
    for (size_t k = 0; k < n; ++k) {
        Row& r = rows_[k];
        WithCount(r.rows, [&](auto rows) {
            constexpr int m = rows();
            for (int i = 0; i < m; ++i) r.z[i] = r.degenerate ? 0.0 : r.rhs[i];
            if (k > 0 && r.sharedSide >= 0) {
                const Row& p = rows_[k - 1];
                WithCount(p.rows, [&](auto previousRows) {
                    for (int i = 0; i < m; ++i) {
                        double v = 0;
                        for (int q = 0; q < previousRows(); ++q) v += r.reduced[i][q] * p.z[q];
                        r.z[i] -= v;
                    }
                });
            }
            ForwardSolve<m>(r.factor, r.z);
        });
    }
    for (size_t k = n; k-- > 0;) {
        Row& r = rows_[k];
        WithCount(r.rows, [&](auto rows) {
            constexpr int m = rows();
            for (int i = 0; i < m; ++i) r.x[i] = r.z[i];
            if (k + 1 < n && rows_[k + 1].sharedSide >= 0) {
                const Row& next = rows_[k + 1];
                WithCount(next.rows, [&](auto nextRows) {
                    for (int i = 0; i < m; ++i) {
                        double v = 0;
                        for (int q = 0; q < nextRows(); ++q) v += next.reduced[q][i] * next.x[q];
                        r.x[i] -= v;
                    }
                });
            }
            BackwardSolve<m>(r.factor, r.x);
        });
    }
}

void JointChain::Apply(bool positions) {
    const size_t n = count_;
    // Each body's change is summed over its joints before it is applied: the impulses of a taut chain are
    // large and cancel almost exactly, and applying them one by one to a rotation would not.
    for (BodyDelta& d : deltas_) {
        for (int a = 0; a < 3; ++a) d.linear[a] = d.angular[a] = 0;
    }
    for (size_t k = 0; k < n; ++k) {
        Row& r = rows_[k];
        for (int s = 0; s < 2; ++s) {
            double impulse[3], turn[3];
            WithCount(r.rows, [&](auto rows) {
                for (int a = 0; a < 3; ++a) {
                    impulse[a] = r.sign[s] * r.x[a];
                    turn[a] = 0;
                    for (int i = 0; i < rows(); ++i) turn[a] += r.angular[s][i][a] * r.x[i];
                }
            });
            if (s == 0 && !positions) {
                r.joint->chainLinear_ += btVector3(static_cast<btScalar>(impulse[0]), static_cast<btScalar>(impulse[1]),
                                                   static_cast<btScalar>(impulse[2]));
                r.joint->chainAngular_ += btVector3(static_cast<btScalar>(turn[0]), static_cast<btScalar>(turn[1]),
                                                    static_cast<btScalar>(turn[2]));
            }
            const InverseMass& w = r.mass[s];
            if (!w.any) continue;
            BodyDelta& d = deltas_[static_cast<size_t>(r.bodyIndex[s])];
            for (int a = 0; a < 3; ++a) {
                d.linear[a] += w.linear[a] * impulse[a];
                d.angular[a] += Dot3(w.angular[a], turn);
            }
        }
    }
    if (positions) {
        for (BodyDelta& d : deltas_) d.start = d.body->getCenterOfMassTransform();
        Move(1.0);
        return;
    }
    for (const BodyDelta& d : deltas_) {
        const btVector3 dv(static_cast<btScalar>(d.linear[0]), static_cast<btScalar>(d.linear[1]),
                           static_cast<btScalar>(d.linear[2]));
        const btVector3 dw(static_cast<btScalar>(d.angular[0]), static_cast<btScalar>(d.angular[1]),
                           static_cast<btScalar>(d.angular[2]));
        d.body->setLinearVelocity(d.body->getLinearVelocity() + dv);
        d.body->setAngularVelocity(d.body->getAngularVelocity() + dw);
    }
}

void JointChain::Move(double fraction) {
    for (const BodyDelta& d : deltas_) {
        const btVector3 dv(static_cast<btScalar>(d.linear[0] * fraction), static_cast<btScalar>(d.linear[1] * fraction),
                           static_cast<btScalar>(d.linear[2] * fraction));
        const btVector3 dw(static_cast<btScalar>(d.angular[0] * fraction), static_cast<btScalar>(d.angular[1] * fraction),
                           static_cast<btScalar>(d.angular[2] * fraction));
        btTransform t = d.start;
        t.setOrigin(t.getOrigin() + dv);
        const btScalar turn = dw.length();
        if (turn > btScalar(1e-9)) t.setRotation(btQuaternion(dw / turn, turn) * t.getRotation());
        d.body->setCenterOfMassTransform(t);
    }
}

void JointChain::SolveVelocities() {
    // Limits found in one pass stay held in the next: the solve itself can drive a joint into a limit.
    Resolve();
    std::fill(limits_.begin(), limits_.end(), 0);
    released_.assign(joints_.size(), 0);
    for (int pass = 0; pass < kMaxLimitPasses; ++pass) {
        added_ = false;
        if (pass == 0 ? !Prepare(false) : !Refresh()) return;
        Solve(false);
    }
}

JointChain::Gaps JointChain::PositionError() const {
    Gaps gaps;
    const auto add = [&gaps](double e) {
        gaps.worst = std::max(gaps.worst, e);
        gaps.squares += e * e;
    };
    frames_.resize(live_.size());
    for (size_t index = 0; index < live_.size(); ++index) {
        const Joint* joint = live_[index];
        if (!joint || !joint->constraint_ || !joint->constraint_->isEnabled() || !joint->LinearLocked()) continue;
        const btGeneric6DofSpring2Constraint& c = *joint->constraint_;
        Frames& f = frames_[index];
        const btTransform& a = f.frame[0] = c.getRigidBodyA().getCenterOfMassTransform() * c.getFrameOffsetA();
        const btTransform& b = f.frame[1] = c.getRigidBodyB().getCenterOfMassTransform() * c.getFrameOffsetB();
        const btVector3 gap = (a.getOrigin() - b.getOrigin()).absolute();
        for (int i = 0; i < 3; ++i) add(static_cast<double>(gap[i]));
        if (joint->AngularLocked()) {
            btQuaternion q = a.getRotation() * b.getRotation().inverse();
            if (q.w() < 0) q = -q;
            f.turn = q;
            for (int i = 0; i < 3; ++i) add(2.0 * std::abs(static_cast<double>(q[i])));
        }
    }
    // A pose gone non-finite must never pass for one that holds.
    if (!std::isfinite(gaps.squares)) gaps.worst = gaps.squares = std::numeric_limits<double>::infinity();
    return gaps;
}

void JointChain::ProjectPositions() {
    // Newton steps on the joint positions: a bent, taut chain needs a few before the anchors meet exactly.
    Resolve();
    Gaps gaps = PositionError();
    int step = 0;
    for (; step < kPlainProjections && gaps.worst >= kPositionTolerance; ++step) {
        if (!Prepare(true)) return;
        Solve(true);
        gaps = PositionError();
    }
    if (gaps.worst < kStrainedGap) {
        if (strained_ > 0) --strained_;
        if (strained_ == 0 || gaps.worst < kPositionTolerance) return;
    } else {
        strained_ = kStrainedSubsteps;
    }
    // A chain these steps leave apart (a long one in a fast swing, a load beyond what the solve can hold)
    // is strained for a while. A step is linear in the turns it asks for, and such a chain can ask for turns
    // large enough that the step lands farther off than it started: from here on a step is shortened until
    // the gaps shrink, and when no part of it helps the chain is left as it is, stretched.
    for (; step < kMaxProjections && gaps.worst >= kPositionTolerance; ++step) {
        if (!Prepare(true)) return;
        Solve(true);
        Gaps moved = PositionError();
        double fraction = 1.0;
        for (int cut = 0; cut < kMaxStepCuts && !(moved.squares < gaps.squares); ++cut) {
            fraction *= 0.5;
            Move(fraction);
            moved = PositionError();
        }
        if (!(moved.squares < gaps.squares)) {
            Move(0.0);
            return;
        }
        gaps = moved;
    }
}

}  // namespace engine
