#include "engine/physics/JointChain.h"

#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr int kMaxRows = 6;
using Block = double[kMaxRows][kMaxRows];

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

bool Cholesky(Block& a, int n) {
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

void CholeskySolve(const Block& l, int n, double* x) {
    for (int i = 0; i < n; ++i) {
        double s = x[i];
        for (int k = 0; k < i; ++k) s -= l[i][k] * x[k];
        x[i] = s / l[i][i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = x[i];
        for (int k = i + 1; k < n; ++k) s -= l[k][i] * x[k];
        x[i] = s / l[i][i];
    }
}

}  // namespace

// One joint of the chain in the current substep: its Jacobian rows for each of its two bodies (linear and
// angular parts), its blocks in the block-tridiagonal system and the solution.
struct JointChain::Row {
    Joint* joint = nullptr;
    btGeneric6DofSpring2Constraint* constraint = nullptr;
    int rows = 3;
    btRigidBody* body[2] = {nullptr, nullptr};
    int bodyIndex[2] = {-1, -1};
    InverseMass mass[2];
    double jl[2][kMaxRows][3] = {};
    double ja[2][kMaxRows][3] = {};
    // Side of this row and of the previous row that share a body, or -1 when the two are not coupled.
    int sharedSide = -1;
    int previousSide = -1;
    Block diagonal = {};
    Block coupling = {};  // rows of this joint by rows of the previous one
    Block factor = {};    // Cholesky factor of the eliminated diagonal
    double rhs[kMaxRows] = {};
    double x[kMaxRows] = {};
};

JointChain::JointChain(PhysicsWorld& physics) : physics_(&physics) { physics_->AddChain(*this); }

JointChain::~JointChain() {
    if (physics_) physics_->RemoveChain(*this);
}

void JointChain::SetJoints(std::vector<Ref<Joint>> joints) { joints_ = std::move(joints); }

bool JointChain::Prepare() {
    rows_.clear();
    bool coupled = false;
    for (const Ref<Joint>& ref : joints_) {
        Joint* joint = ref.Get();
        if (!joint || !joint->constraint_ || !joint->constraint_->isEnabled() || !joint->LinearLocked()) {
            coupled = false;
            continue;
        }
        btGeneric6DofSpring2Constraint& c = *joint->constraint_;
        Row& r = rows_.emplace_back();
        r.joint = joint;
        r.constraint = &c;
        r.rows = joint->AngularLocked() ? 6 : 3;
        r.body[0] = &c.getRigidBodyA();
        r.body[1] = &c.getRigidBodyB();
        const btVector3 pivot[2] = {r.body[0]->getCenterOfMassTransform() * c.getFrameOffsetA().getOrigin(),
                                    r.body[1]->getCenterOfMassTransform() * c.getFrameOffsetB().getOrigin()};
        for (int s = 0; s < 2; ++s) {
            r.mass[s] = InverseMassOf(*r.body[s]);
            const btVector3 arm = pivot[s] - r.body[s]->getCenterOfMassPosition();
            const double sign = s == 0 ? 1.0 : -1.0;
            // Rows: pivot A - pivot B, then (for a fixed joint) rotation of A relative to B.
            const double cross[3][3] = {{0, -arm.z(), arm.y()}, {arm.z(), 0, -arm.x()}, {-arm.y(), arm.x(), 0}};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    r.jl[s][i][j] = i == j ? sign : 0;
                    r.ja[s][i][j] = -sign * cross[i][j];
                    if (r.rows == 6) {
                        r.jl[s][3 + i][j] = 0;
                        r.ja[s][3 + i][j] = i == j ? sign : 0;
                    }
                }
            }
        }
        if (!r.mass[0].any && !r.mass[1].any) {
            rows_.pop_back();
            coupled = false;
            continue;
        }
        if (coupled) {
            const Row& p = rows_[rows_.size() - 2];
            for (int s = 0; s < 2 && r.sharedSide < 0; ++s) {
                for (int t = 0; t < 2; ++t) {
                    if (r.body[s] == p.body[t] && r.mass[s].any) {
                        r.sharedSide = s;
                        r.previousSide = t;
                        break;
                    }
                }
            }
        }
        coupled = true;
    }
    return !rows_.empty();
}

void JointChain::Solve(bool positions) {
    const size_t n = rows_.size();
    // Diagonal blocks J W J^T, couplings through the shared body, and the right-hand side.
    for (size_t k = 0; k < n; ++k) {
        Row& r = rows_[k];
        const int m = r.rows;
        for (int i = 0; i < m; ++i) {
            r.rhs[i] = 0;
            for (int j = 0; j < kMaxRows; ++j) r.diagonal[i][j] = 0, r.coupling[i][j] = 0;
        }
        for (int s = 0; s < 2; ++s) {
            const InverseMass& w = r.mass[s];
            if (!w.any) continue;
            for (int i = 0; i < m; ++i) {
                double t[3];
                for (int a = 0; a < 3; ++a) {
                    t[a] = 0;
                    for (int b = 0; b < 3; ++b) t[a] += r.ja[s][i][b] * w.angular[b][a];
                }
                for (int j = 0; j < m; ++j) {
                    double v = 0;
                    for (int a = 0; a < 3; ++a) v += r.jl[s][i][a] * w.linear[a] * r.jl[s][j][a] + t[a] * r.ja[s][j][a];
                    r.diagonal[i][j] += v;
                }
            }
        }
        if (!positions) {
            for (int s = 0; s < 2; ++s) {
                const btVector3& v = r.body[s]->getLinearVelocity();
                const btVector3& om = r.body[s]->getAngularVelocity();
                for (int i = 0; i < m; ++i) {
                    double e = 0;
                    for (int a = 0; a < 3; ++a) e += r.jl[s][i][a] * static_cast<double>(v[a]) + r.ja[s][i][a] * static_cast<double>(om[a]);
                    r.rhs[i] -= e;
                }
            }
        } else {
            const btTransform a = r.body[0]->getCenterOfMassTransform() * r.constraint->getFrameOffsetA();
            const btTransform b = r.body[1]->getCenterOfMassTransform() * r.constraint->getFrameOffsetB();
            const btVector3 gap = a.getOrigin() - b.getOrigin();
            for (int i = 0; i < 3; ++i) r.rhs[i] = -static_cast<double>(gap[i]);
            if (m == 6) {
                btQuaternion q = a.getRotation() * b.getRotation().inverse();
                if (q.w() < 0) q = -q;
                for (int i = 0; i < 3; ++i) r.rhs[3 + i] = -2.0 * static_cast<double>(q[i]);
            }
        }
        if (k > 0 && r.sharedSide >= 0) {
            const Row& p = rows_[k - 1];
            const InverseMass& w = r.mass[r.sharedSide];
            for (int i = 0; i < m; ++i) {
                double t[3];
                for (int a = 0; a < 3; ++a) {
                    t[a] = 0;
                    for (int b = 0; b < 3; ++b) t[a] += r.ja[r.sharedSide][i][b] * w.angular[b][a];
                }
                for (int j = 0; j < p.rows; ++j) {
                    double v = 0;
                    for (int a = 0; a < 3; ++a) {
                        v += r.jl[r.sharedSide][i][a] * w.linear[a] * p.jl[r.previousSide][j][a] + t[a] * p.ja[r.previousSide][j][a];
                    }
                    r.coupling[i][j] = v;
                }
            }
        }
    }
    // Block Thomas elimination, then back substitution.
    for (size_t k = 0; k < n; ++k) {
        Row& r = rows_[k];
        const int m = r.rows;
        if (k > 0 && r.sharedSide >= 0) {
            const Row& p = rows_[k - 1];
            for (int i = 0; i < m; ++i) {
                double y[kMaxRows];
                for (int j = 0; j < p.rows; ++j) y[j] = r.coupling[i][j];
                CholeskySolve(p.factor, p.rows, y);
                for (int j = 0; j < m; ++j) {
                    double s = 0;
                    for (int q = 0; q < p.rows; ++q) s += r.coupling[j][q] * y[q];
                    r.diagonal[i][j] -= s;
                }
                double s = 0;
                for (int q = 0; q < p.rows; ++q) s += y[q] * p.rhs[q];
                r.rhs[i] -= s;
            }
        }
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j) r.factor[i][j] = r.diagonal[i][j];
        }
        if (!Cholesky(r.factor, m)) {
            // A degenerate joint (both ends unable to move along some row): leave it to the iterative solver.
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < m; ++j) r.factor[i][j] = i == j ? 1e6 : 0;
                r.rhs[i] = 0;
            }
        }
    }
    for (size_t k = n; k-- > 0;) {
        Row& r = rows_[k];
        const int m = r.rows;
        double y[kMaxRows];
        for (int i = 0; i < m; ++i) y[i] = r.rhs[i];
        if (k + 1 < n && rows_[k + 1].sharedSide >= 0) {
            const Row& next = rows_[k + 1];
            for (int i = 0; i < m; ++i) {
                double s = 0;
                for (int q = 0; q < next.rows; ++q) s += next.coupling[q][i] * next.x[q];
                y[i] -= s;
            }
        }
        CholeskySolve(r.factor, m, y);
        for (int i = 0; i < m; ++i) r.x[i] = y[i];
    }
    // Each body's change is summed over its joints before it is applied: the impulses of a taut chain are
    // large and cancel almost exactly, and applying them one by one to a rotation would not.
    struct Delta {
        btRigidBody* body;
        double linear[3];
        double angular[3];
    };
    std::vector<Delta> deltas;
    deltas.reserve(n + 1);
    for (Row& r : rows_) {
        btVector3 ownLinear(0, 0, 0), ownAngular(0, 0, 0);
        for (int s = 0; s < 2; ++s) {
            double pl[3] = {0, 0, 0}, pa[3] = {0, 0, 0};
            for (int i = 0; i < r.rows; ++i) {
                for (int a = 0; a < 3; ++a) {
                    pl[a] += r.jl[s][i][a] * r.x[i];
                    pa[a] += r.ja[s][i][a] * r.x[i];
                }
            }
            if (s == 0 && !positions) {
                ownLinear = btVector3(static_cast<btScalar>(pl[0]), static_cast<btScalar>(pl[1]), static_cast<btScalar>(pl[2]));
                ownAngular = btVector3(static_cast<btScalar>(pa[0]), static_cast<btScalar>(pa[1]), static_cast<btScalar>(pa[2]));
            }
            const InverseMass& w = r.mass[s];
            if (!w.any) continue;
            Delta* d = nullptr;
            for (Delta& e : deltas) {
                if (e.body == r.body[s]) d = &e;
            }
            if (!d) d = &deltas.emplace_back(Delta{r.body[s], {0, 0, 0}, {0, 0, 0}});
            for (int a = 0; a < 3; ++a) {
                d->linear[a] += w.linear[a] * pl[a];
                for (int b = 0; b < 3; ++b) d->angular[a] += w.angular[a][b] * pa[b];
            }
        }
        if (!positions) {
            r.joint->chainLinear_ += ownLinear;
            r.joint->chainAngular_ += ownAngular;
        }
    }
    for (const Delta& d : deltas) {
        const btVector3 dv(static_cast<btScalar>(d.linear[0]), static_cast<btScalar>(d.linear[1]),
                           static_cast<btScalar>(d.linear[2]));
        const btVector3 dw(static_cast<btScalar>(d.angular[0]), static_cast<btScalar>(d.angular[1]),
                           static_cast<btScalar>(d.angular[2]));
        if (!positions) {
            d.body->setLinearVelocity(d.body->getLinearVelocity() + dv);
            d.body->setAngularVelocity(d.body->getAngularVelocity() + dw);
            continue;
        }
        btTransform t = d.body->getCenterOfMassTransform();
        t.setOrigin(t.getOrigin() + dv);
        btQuaternion q = t.getRotation();
        q += (btQuaternion(dw.x(), dw.y(), dw.z(), 0) * q) * btScalar(0.5);
        q.normalize();
        t.setRotation(q);
        d.body->setCenterOfMassTransform(t);
    }
}

void JointChain::SolveVelocities() {
    if (Prepare()) Solve(false);
}

void JointChain::ProjectPositions() {
    if (Prepare()) Solve(true);
}

}  // namespace engine
