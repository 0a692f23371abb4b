/*
 * Builds triangle meshes by sampling surface functions on grids, and keeps the id and version that
 * tell one mesh and state from another. The shape builders only place vertices and normals and
 * list triangles in whatever order is handy; a closing OrientToNormals pass settles the winding.
 * Builtin holds one shared instance of each shape and coarser levels of the round ones, and
 * RoundSegmentsFor turns a radius on screen into the segment count to ask it for.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

uint64_t NextMeshId() {
    static uint64_t next = 0;
    // Counts from 1, so no mesh has id 0.
    return ++next;
}

uint32_t Index(size_t i) {
    return static_cast<uint32_t>(i);
}

void AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
}

// A grid of (columns + 1) x (rows + 1) vertices from a surface function, two triangles per cell.
template <typename Surface>
void AddGrid(Mesh& m, int columns, int rows, Surface surface) {
    // Indices start after the vertices already present, so several grids can go into one mesh, as
    // the capsule's three parts do.
    const size_t base = m.positions.size();
    // Both ends are sampled, so a surface that closes on itself has its seam twice, at u = 0 and u
    // = 1. A 48 x 24 sphere has 49 x 25 = 1225 vertices.
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const auto [p, n] = surface(static_cast<float>(c) / static_cast<float>(columns),
                                        static_cast<float>(r) / static_cast<float>(rows));
            AddVertex(m, p, n);
        }
    }
    const size_t stride = static_cast<size_t>(columns) + 1;
    for (size_t r = 0; r < static_cast<size_t>(rows); ++r) {
        for (size_t c = 0; c < static_cast<size_t>(columns); ++c) {
            // With 2 columns the stride is 3, so the first cell of the second row has i = 3 and
            // gives the triangles 3 4 6 and 4 7 6.
            const size_t i = base + r * stride + c;
            m.indices.insert(m.indices.end(), {Index(i), Index(i + 1), Index(i + stride), Index(i + 1),
                                               Index(i + stride + 1), Index(i + stride)});
        }
    }
}

// A disc of the given radius at height y, facing up (+1) or down (-1).
void AddDisc(Mesh& m, int segments, float radius, float y, float facing) {
    const size_t centre = m.positions.size();
    const glm::vec3 n{0, facing, 0};
    AddVertex(m, {0, y, 0}, n);
    // The last rim point repeats the first, so the fan below needs no wrap-around: 8 segments make
    // 10 vertices and 8 triangles.
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (size_t s = 0; s < static_cast<size_t>(segments); ++s) {
        m.indices.insert(m.indices.end(), {Index(centre), Index(centre + 1 + s), Index(centre + 2 + s)});
    }
}

std::pair<glm::vec3, glm::vec3> OnSphere(float radius, float u, float v, float yOffset) {
    const float theta = glm::two_pi<float>() * u;
    const float phi = glm::pi<float>() * v;  // 0 at the bottom pole
    // The normal has length 1, so scaling it by the radius gives the point itself. v = 0 is the
    // bottom pole, 0.5 the equator and 1 the top pole; the rows at the poles shrink to a single
    // point.
    const glm::vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
    return {n * radius + glm::vec3(0, yOffset, 0), n};
}

}  // namespace

std::span<const std::pair<const char*, PrimitiveMesh>> EnumNames(PrimitiveMesh) {
    static constexpr std::array<std::pair<const char*, PrimitiveMesh>, 7> kNames{{
        {"None", PrimitiveMesh::None},
        {"Box", PrimitiveMesh::Box},
        {"Sphere", PrimitiveMesh::Sphere},
        {"Capsule", PrimitiveMesh::Capsule},
        {"Cylinder", PrimitiveMesh::Cylinder},
        {"Plane", PrimitiveMesh::Plane},
        {"Quad", PrimitiveMesh::Quad},
    }};
    return kNames;
}

Mesh::Mesh() : id_(NextMeshId()) {}

// A copy gets an id of its own and starts at version 1, since two meshes under one id would share
// a cache entry. No move operations are declared, so moving a mesh copies it as well.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), indices(other.indices), id_(NextMeshId()) {}

// The target keeps its id and moves its version on: same mesh, new contents. Assigning a mesh to
// itself leaves the version alone.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        positions = other.positions;
        normals = other.normals;
        indices = other.indices;
        MarkChanged();
    }
    return *this;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    indices.clear();
    MarkChanged();
}

bool Mesh::IsValid() const {
    // An empty mesh passes, as zero is a whole number of triangles.
    if (normals.size() != positions.size() || indices.size() % 3 != 0) return false;
    for (uint32_t i : indices) {
        if (i >= positions.size()) return false;
    }
    return true;
}

void Mesh::SetTriangles(std::span<const glm::vec3> newPositions, std::span<const glm::vec3> newNormals,
                        std::span<const uint32_t> newIndices, std::span<const uint32_t> moreIndices) {
    // The spans must not point into this mesh's own vectors, which are overwritten here one by
    // one.
    positions.assign(newPositions.begin(), newPositions.end());
    normals.assign(newNormals.begin(), newNormals.end());
    indices.assign(newIndices.begin(), newIndices.end());
    // The second list is appended unchanged, so its indices count from the same first vertex as
    // those of the first.
    indices.insert(indices.end(), moreIndices.begin(), moreIndices.end());
    OrientToNormals();
    MarkChanged();
}

// The frame is left-handed, so a triangle seen from its front runs counter-clockwise on screen while the
// plain cross product of its edges points away from the viewer.
void Mesh::OrientToNormals() {
    // An index out of range would read past the vectors below, so an invalid mesh keeps its order.
    // The version is not moved on here; that is left to the caller.
    if (!IsValid()) return;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = positions[indices[t]];
        const glm::vec3& b = positions[indices[t + 1]];
        const glm::vec3& c = positions[indices[t + 2]];
        const glm::vec3 n = normals[indices[t]] + normals[indices[t + 1]] + normals[indices[t + 2]];
        // Swapping two corners reverses the winding. For the quad's first triangle the cross
        // product is (0, 0, 1) and the normals sum to (0, 0, -3); the dot product is -3, so it
        // stays. A triangle without area gives 0 and stays too.
        if (glm::dot(glm::cross(b - a, c - a), n) > 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

const Mesh& Mesh::Builtin(PrimitiveMesh kind) {
    // The first call builds all the shapes, whichever kind it asks for; they last until the
    // program ends, so the references can be kept.
    static const Mesh kEmpty;
    static const Mesh kBox = Box();
    static const Mesh kSphere = Sphere();
    static const Mesh kCapsule = Capsule();
    static const Mesh kCylinder = Cylinder();
    static const Mesh kPlane = Plane();
    static const Mesh kQuad = Quad();
    switch (kind) {
        case PrimitiveMesh::None:
            return kEmpty;
        case PrimitiveMesh::Box:
            return kBox;
        case PrimitiveMesh::Sphere:
            return kSphere;
        case PrimitiveMesh::Capsule:
            return kCapsule;
        case PrimitiveMesh::Cylinder:
            return kCylinder;
        case PrimitiveMesh::Plane:
            return kPlane;
        case PrimitiveMesh::Quad:
            return kQuad;
    }
    return kEmpty;
}

const Mesh& Mesh::Builtin(PrimitiveMesh kind, int segments) {
    // The last level is the full shape itself.
    constexpr size_t kLower = std::size(kRoundDetails) - 1;
    // One mesh per shape for each of the levels 8, 12, 16, 24 and 32; level 48 is left to the
    // other overload.
    struct Details {
        std::array<Mesh, kLower> sphere, capsule, cylinder;
    };
    static const Details kDetails = [] {
        Details d;
        for (size_t i = 0; i < kLower; ++i) {
            const int n = kRoundDetails[i];
            // Rings shrink along with the segments, in the proportions of the full shapes: 48 to
            // 24 for the sphere, 48 to 12 for a capsule's cap.
            d.sphere[i] = Sphere(n, n / 2);
            d.capsule[i] = Capsule(n, std::max(n / 4, 2));
            d.cylinder[i] = Cylinder(n);
        }
        return d;
    }();
    size_t level = 0;
    while (level < kLower && kRoundDetails[level] < segments) ++level;
    // 20 segments stop at level 24, while anything above 32 runs through the lower levels and gets
    // the full shape.
    if (level == kLower) return Builtin(kind);
    switch (kind) {
        case PrimitiveMesh::Sphere:
            return kDetails.sphere[level];
        case PrimitiveMesh::Capsule:
            return kDetails.capsule[level];
        case PrimitiveMesh::Cylinder:
            return kDetails.cylinder[level];
        default:
            return Builtin(kind);
    }
}

int Mesh::RoundSegmentsFor(float pixels) {
    // Pixels between a polygon's edge middle and the circle. A fifth of a pixel already moved the outline of
    // an eye where it meets a head (a shallow crossing turns a small step in depth into a wider one across).
    constexpr float kMostOff = 0.1f;
    // The negated test also catches NaN. Below 0.05 pixels the acos argument further down would
    // drop under -1 and have no result.
    if (!(pixels > kMostOff)) return kRoundDetails[0];
    // A regular n-gon inscribed in a circle of radius r is r (1 - cos(pi / n)) inside it at its edges' middles.
    const float needed = glm::pi<float>() / std::acos(1.0f - kMostOff / pixels);
    // A radius of 10 pixels needs pi / acos(0.99), about 22.2, and so gets 24.
    for (int n : kRoundDetails) {
        if (static_cast<float>(n) >= needed) return n;
    }
    // Large circles end at 48 even where the tolerance asks for more: a radius of 100 pixels needs
    // about 71 and is then off by some 0.2 pixels.
    return kRoundDetails[std::size(kRoundDetails) - 1];
}

Mesh Mesh::Box() {
    Mesh m;
    // Each face has four vertices of its own, 24 in all, because a corner shared by three faces
    // could hold only one normal and the edges would shade round.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0);
            n[axis] = sign;
            // The two axes that span the face: for y (1) they are z (2) and x (0).
            const int ua = (axis + 1) % 3;
            const int va = (axis + 2) % 3;
            AddGrid(m, 1, 1, [&](float u, float v) {
                glm::vec3 p = n * 0.5f;
                p[ua] = u - 0.5f;
                p[va] = v - 0.5f;
                return std::pair{p, n};
            });
        }
    }
    m.OrientToNormals();
    return m;
}

Mesh Mesh::Sphere(int segments, int rings) {
    Mesh m;
    AddGrid(m, segments, rings, [](float u, float v) { return OnSphere(0.5f, u, v, 0); });
    m.OrientToNormals();
    return m;
}

Mesh Mesh::Capsule(int segments, int capRings) {
    Mesh m;
    // Bottom cap, side, top cap: the caps are the halves of a sphere of radius 0.5 moved to y = -0.5 and 0.5.
    AddGrid(m, segments, capRings, [](float u, float v) { return OnSphere(0.5f, u, v * 0.5f, -0.5f); });
    // One row is enough for a straight side. Its normals equal those of the caps where they meet,
    // so the joints shade smoothly although the vertices there are doubled.
    AddGrid(m, segments, 1, [](float u, float v) {
        const float a = glm::two_pi<float>() * u;
        const glm::vec3 n{std::cos(a), 0, std::sin(a)};
        return std::pair{n * 0.5f + glm::vec3(0, v - 0.5f, 0), n};
    });
    AddGrid(m, segments, capRings, [](float u, float v) { return OnSphere(0.5f, u, 0.5f + v * 0.5f, 0.5f); });
    m.OrientToNormals();
    return m;
}

Mesh Mesh::Cylinder(int segments) {
    Mesh m;
    AddGrid(m, segments, 1, [](float u, float v) {
        const float a = glm::two_pi<float>() * u;
        const glm::vec3 n{std::cos(a), 0, std::sin(a)};
        return std::pair{n * 0.5f + glm::vec3(0, v * 2.0f - 1.0f, 0), n};
    });
    // The discs bring their own rim vertices, since their normals point along y and those of the
    // side outwards; this keeps the edge sharp.
    AddDisc(m, segments, 0.5f, 1.0f, 1.0f);
    AddDisc(m, segments, 0.5f, -1.0f, -1.0f);
    m.OrientToNormals();
    return m;
}

Mesh Mesh::Plane() {
    Mesh m;
    // 10 x 10 cells of one unit each, 121 vertices, centred on the origin.
    AddGrid(m, 10, 10, [](float u, float v) {
        return std::pair{glm::vec3(u * 10 - 5, 0, v * 10 - 5), glm::vec3(0, 1, 0)};
    });
    m.OrientToNormals();
    return m;
}

Mesh Mesh::Quad() {
    Mesh m;
    AddGrid(m, 1, 1, [](float u, float v) {
        return std::pair{glm::vec3(u - 0.5f, v - 0.5f, 0), glm::vec3(0, 0, -1)};
    });
    m.OrientToNormals();
    return m;
}

}  // namespace engine
